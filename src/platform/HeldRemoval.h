#pragma once

#include <QByteArray>
#include <QString>

class ScannedIdentity;

// The check-and-act of FileRemover::removeScanned for one entry of a folder
// the caller holds open, for walks that descend through folder handles and
// must never look a path up again: the entry gets a private name in that
// folder (written down first in PrivateNames), is checked there to be the
// expected one, and only then unlinked. A folder goes only while empty, so
// nothing that came into it meanwhile goes with it. Whatever stays gets its
// name back (the first free "name 2" form when its own was taken). A mount's
// root is never removed, and none begins after a quit signal (QuitSignal).
class HeldRemoval
{
public:
    enum class Outcome {
        Removed,
        Changed, // gone, or not the expected item
        NotEmpty, // a folder that still holds something
        OtherDisk, // a mount's root, or mounted over
        Failed, // the system refused, or Moravel is quitting
    };

    // *why says why the entry stayed (also in the console log).
    static Outcome remove(int folder, const QByteArray &name, const ScannedIdentity &expected, QString *why = nullptr);
};
