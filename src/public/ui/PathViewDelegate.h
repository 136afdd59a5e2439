#pragma once

// Told by a PathView after a double click has revealed a folder.
class PathViewDelegate
{
public:
    virtual ~PathViewDelegate() = default;
    virtual void goPath() { }
};
