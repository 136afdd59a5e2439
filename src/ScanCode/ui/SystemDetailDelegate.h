#pragma once

// What the junk category list page tells the system junk screen. Every
// call-back is optional.
class SystemDetailDelegate
{
public:
    virtual ~SystemDetailDelegate() = default;
    // Whether at least one item of any category is checked.
    virtual void allHasCheck(bool any) { Q_UNUSED(any); }
    // An item went onto the ignore list.
    virtual void updateWithIgnore() { }
};
