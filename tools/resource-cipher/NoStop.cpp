// The tool reads only Moravel's own lists at build time: nothing stops it.
#include "platform/FileRemover.h"

bool FileRemover::stopRequested()
{
    return false;
}
