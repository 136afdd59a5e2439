// The light memory free, run from the status-bar popup and at login.
#include "PurgeStep.h"

int main()
{
    return purgeMemory();
}
