#include "uninstaller/StoppedRemoval.h"

#include "platform/JunkFolderWalk.h"
#include "public/RemovalRemainder.h"

qint64 StoppedRemoval::sizeLeft(const QString &path, const ScannedIdentity &scanned)
{
    // A size at scan of -1 is what the measure keeps for an item it cannot tell.
    return RemovalRemainder::measure(path, scanned, -1, [](int folder) { return JunkFolderWalk::packageSizeAt(folder); }).left;
}
