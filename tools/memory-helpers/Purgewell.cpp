// The full memory free, run from the memory screen.
#include "PurgeStep.h"

int main()
{
    return purgeMemory();
}
