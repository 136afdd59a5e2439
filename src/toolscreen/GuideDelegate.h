#pragma once

// What a tool screen hears from its first-use guide.
class GuideDelegate
{
public:
    virtual ~GuideDelegate() = default;
    // The guide's own close mark was clicked: dismiss the guide.
    virtual void exitGuide() { }
};
