#pragma once

// The list controller that owns a sort drop-down.
class DropListViewControllerDelegate
{
public:
    virtual ~DropListViewControllerDelegate() = default;
    // The sort choice changed: make it current, re-sort and reload.
    virtual void ascDataUpdate() { }
    // The drop-down folded.
    virtual void noDropDown() { }
    // The drop-down starts to unfold.
    virtual void dropUp() { }
};
