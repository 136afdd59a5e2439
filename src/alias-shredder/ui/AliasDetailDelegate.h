#pragma once

// What the alias results page tells the tool screen.
class AliasDetailDelegate
{
public:
    virtual ~AliasDetailDelegate() = default;
    // After every change of the checks: whether any entry is checked.
    virtual void allHasCheck(bool any) { (void)any; }
};
