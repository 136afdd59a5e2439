#pragma once

// What the results browser tells the duplicates page.
class DuplicateDetailDelegate
{
public:
    virtual ~DuplicateDetailDelegate() = default;
    // After any change of checks: whether some group of the engine has a checked copy.
    virtual void allHasCheck(bool hasCheck) = 0;
    // After an ignore took a copy (and maybe its group) out of the result.
    virtual void updateWithIgnore() = 0;
};
