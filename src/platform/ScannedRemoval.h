#pragma once

#include <QString>

#include "platform/FileRemover.h"
#include "platform/ScannedIdentity.h"

// FileRemover's one check-and-act on a scanned item (removeScanned or
// moveScannedToTrash) with the answer of FileRemover::remove: Removed when
// this call took the item away, AlreadyGone when nothing was there (nor its
// folder) before or while it acted, so nobody counts an item someone else
// took first, and Failed otherwise, with *why.
class ScannedRemoval
{
public:
    static FileRemover::Removal take(
        const QString &path, const ScannedIdentity &scanned, bool toTrash, QString *trashedPath = nullptr, QString *why = nullptr);
};
