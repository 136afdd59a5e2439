#pragma once

#include <QString>

// What a Moravel killed in the middle of an act leaves behind, made in this
// process (screen tests cannot fork): records in the journal and names on
// disk exactly as the removal and the move across disks write them.
class LeftByAKill
{
public:
    // The item hidden under a recorded private name in its folder, as a
    // removal killed once it was hidden leaves it; the hidden path.
    static QString hidden(const QString &item);
    // A move of the item into `folder` killed once its whole copy had the
    // item's name there: the item under its recorded private name, found as
    // copied, the copy named (a folder's copy keeps its files' times). The copy's path.
    static QString copiedAndNamed(const QString &item, const QString &folder);
    // A rewrite of the file killed once its new version holding `bytes` was
    // made beside it under a recorded private name, and (with `exchanged`)
    // once the two exchanged names. The private name's path.
    static QString rewriteCutShort(const QString &file, const QByteArray &bytes, bool exchanged);
};
