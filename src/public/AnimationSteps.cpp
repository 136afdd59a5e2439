/*
 * Stateless arithmetic for small animations and bars: the caller passes the current value in and
 * keeps what comes back.
 */
#include "public/AnimationSteps.h"

#include <algorithm>
#include <cmath>

qint64 AnimationSteps::nextSpinnerAngle(qint64 angle)
{
    return nextSpinnerAngle(angle, 3);
}

qint64 AnimationSteps::nextSpinnerAngle(qint64 angle, int step)
{
    return angle - step <= -360 ? 0 : angle - step;
}

qint64 AnimationSteps::nextWaitFrame(qint64 frame)
{
    // The second modulo keeps a negative frame in 0 to 3: -3 gives -2, then 2.
    return ((frame + 1) % 4 + 4) % 4;
}

float AnimationSteps::nextTexturePosition(float x)
{
    // The jump comes before the step, so -44 is followed by -2, not 0.
    if (x <= -44.0f)
        x = 0.0f;
    return x - 2.0f;
}

int AnimationSteps::shareBarWidth(float share, int viewWidth)
{
    if (share <= 0.0f)
        return 0;
    // A share of 0.005 in 300 truncates to 1 and is raised to 4.
    return std::max(4, int(std::trunc(share * float(viewWidth))));
}

int AnimationSteps::centreWidth(float current, int viewWidth, int leftWidth, int rightWidth)
{
    return int(std::trunc(current * float(viewWidth - leftWidth - rightWidth)));
}
