#pragma once

#include <QtGlobal>

// The step rules of the small animations, apart from their views and timers.
class AnimationSteps
{
public:
    // The searching spinner turns 3 degrees clockwise a tick: 0, -3, ..., -357, 0.
    static qint64 nextSpinnerAngle(qint64 angle);
    // The same with another step: the help window's spinner turns 4 degrees (0, -4, ..., -356, 0).
    static qint64 nextSpinnerAngle(qint64 angle, int step);
    // The waiting animation of list rows cycles four frames.
    static qint64 nextWaitFrame(qint64 frame);
    // The striped texture moves 2 points left a step and jumps back every 22 steps.
    static float nextTexturePosition(float x);
    // Width a share bar fills: nothing for no share, never under 4 points otherwise.
    static int shareBarWidth(float share, int viewWidth);
    // Width of the middle of a three-part bar between its end caps.
    static int centreWidth(float current, int viewWidth, int leftWidth, int rightWidth);
};
