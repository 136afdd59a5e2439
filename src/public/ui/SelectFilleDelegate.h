#pragma once

// What the folder selection panel tells its owner. Every call-back is optional.
class SelectFilleDelegate
{
public:
    virtual ~SelectFilleDelegate() = default;
    // After every change of the list: whether it holds at least one entry.
    virtual void updateFile(bool hasEntries) { Q_UNUSED(hasEntries); }
    // The detail button of the result.
    virtual void enterDetailViewForScan() { }
};
