#include "uninstaller/StoppedRemoval.h"

#include "public/CommonFunction.h"

qint64 StoppedRemoval::sizeLeft(const QString &path, const ScannedIdentity &scanned)
{
    if (scanned.kind() != ScannedIdentity::Kind::Folder || !scanned.changeAt(path).isEmpty())
        return -1;
    return CommonFunction::directorySize(path);
}
