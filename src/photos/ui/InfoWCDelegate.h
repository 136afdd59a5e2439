#pragma once

// The results browser, as the photo information window sees it.
class InfoWCDelegate
{
public:
    virtual ~InfoWCDelegate() = default;
    // After a rename from the name field.
    virtual void changeName() { }
    // The window is closing.
    virtual void closeWindow() { }
};
