#include "uninstaller/StoppedRemoval.h"

#include "public/CommonFunction.h"
#include "public/RemovalRemainder.h"

qint64 StoppedRemoval::sizeLeft(const QString &path, const ScannedIdentity &scanned)
{
    // A size at scan of -1 is what the measure keeps for an item it cannot tell.
    return RemovalRemainder::measure(path, scanned, -1, CommonFunction::directorySize).left;
}
