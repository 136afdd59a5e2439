#pragma once

// The owner of a path bar: told after the bar revealed a folder, so it can end
// the row's hover.
class PathControlDelegate
{
public:
    virtual ~PathControlDelegate() = default;
    virtual void goFolder() { }
};
