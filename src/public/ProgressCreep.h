#pragma once

// The fraction a progress bar shows as it creeps toward its target: each tick
// adds `speed` while the shown fraction is not above the target, and stops at
// exactly 1.0. Kept apart from the views so it can be stepped without a timer.
class ProgressCreep
{
public:
    enum class Tick {
        Stop, // already at 1.0: the timer stops, nothing is drawn
        Wait, // above the target: nothing changes
        Advanced, // moved one step: redraw
        Finished, // passed 1.0, now exactly 1.0: redraw and stop the timer
    };

    float progress = 0; // the target fraction
    float speed = 0; // the step per tick
    float current = 0; // the fraction shown

    // One tick of the creeping bar.
    Tick tick();
    // One step of the three-part bar: no timer of its own, so it never stops;
    // true when the shown fraction changed.
    bool step();
};
