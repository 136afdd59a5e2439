#pragma once

// What the must-quit sheet tells its owner. The call-back is optional.
class WuzSheetDelegate
{
public:
    virtual ~WuzSheetDelegate() = default;
    // The sheet has ended; the owner goes on with its work.
    virtual void sheetDisappear() { }
};
