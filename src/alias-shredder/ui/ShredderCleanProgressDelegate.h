#pragma once

// What the shredder's progress pane tells its screen.
class ShredderCleanProgressDelegate
{
public:
    virtual ~ShredderCleanProgressDelegate() = default;
    // The pane's Back button after a run.
    virtual void backFromReomve() { }
};
