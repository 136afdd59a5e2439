/*
 * Steps the shown fraction until it is above the target: from 0.5 with target 0.5 and speed 0.1 it
 * still moves to 0.6, then holds.
 */
#include "public/ProgressCreep.h"

ProgressCreep::Tick ProgressCreep::tick()
{
    if (current >= 1.0f)
        return Tick::Stop;
    if (current > progress)
        return Tick::Wait;
    current += speed;
    if (current > 1.0f) {
        current = 1.0f;
        return Tick::Finished;
    }
    return Tick::Advanced;
}

bool ProgressCreep::step()
{
    if (current >= 1.0f)
        return false;
    if (current <= progress) {
        current += speed;
        if (current > 1.0f)
            current = 1.0f;
    }
    return true;
}
