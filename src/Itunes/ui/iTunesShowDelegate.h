#pragma once

// What the iTunes junk detail page tells the tool screen.
class iTunesShowDelegate
{
public:
    virtual ~iTunesShowDelegate() = default;
    // YES when at least one item of any category is checked.
    virtual void allHasCheck(bool any) = 0;
    // An item went to the ignore list and left the results.
    virtual void updateWithIgnore() = 0;
};
