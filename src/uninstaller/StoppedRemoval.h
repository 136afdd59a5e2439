#pragma once

#include <QString>

#include "platform/ScannedIdentity.h"

// What a Stop left of an item whose removal it cut short. The remover leaves
// such a folder under its own name with what marks it (an application
// bundle stays whole-looking, see RemovalOrder), so the item stays listed to
// be removed again, not as one that cannot be removed; what went of it is
// freed all the same. Shared by the uninstaller and the adware removal.
class StoppedRemoval
{
public:
    // Why a report says the item stayed (a key of the language tables).
    static QString reason() { return QStringLiteral("Stopped before it was removed"); }
    // The bytes still in the folder, summed as a bundle's size is; -1 when
    // the path no longer holds the scanned folder (or held a file), so that
    // nothing is counted for it.
    static qint64 sizeLeft(const QString &path, const ScannedIdentity &scanned);
};
