#pragma once

// What the adware result list tells the tool screen.
class AdwareShowDelegate
{
public:
    virtual ~AdwareShowDelegate() = default;
    // YES when at least one finding is checked.
    virtual void allHasCheck(bool any) = 0;
    // A finding went to the ignore list and left the results.
    virtual void updateWithIgnore() = 0;
};
