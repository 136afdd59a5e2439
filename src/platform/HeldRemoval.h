#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class ScannedIdentity;

// The check-and-act of FileRemover::removeScanned for one entry of a folder
// the caller holds open, for walks that descend through folder handles and
// must never look a path up again: the entry gets a private name in that
// folder (written down first in PrivateNames), is checked there to be the
// expected one, and only then unlinked. A folder goes only while empty, so
// nothing that came into it meanwhile goes with it. Whatever stays gets its
// name back (the first free "name 2" form when its own was taken). A mount's
// root is never removed, and none begins after a quit signal (QuitSignal)
// unless it is part of an act already under way on the thread (such as a
// shred whose overwriting began).
class HeldRemoval
{
public:
    enum class Outcome {
        Removed,
        Changed, // gone, or not the expected item
        NotEmpty, // a folder that still holds something
        OtherDisk, // a mount's root, or mounted over
        Failed, // the system refused
        Quitting, // never begun: a quit signal came
    };

    // *why says why the entry stayed (also in the console log).
    static Outcome remove(int folder, const QByteArray &name, const ScannedIdentity &expected, QString *why = nullptr);

    // What is done to the entry under its private name `hidden`: true when
    // done, else *why says why it stayed.
    using Act = std::function<bool(int folder, const QByteArray &hidden, const QByteArray &name, QString *why)>;

    // The check-and-act itself, for any act (removal or move): the entry is
    // hidden as above, checked to be `expected` (any entry when null), acted
    // on, and whatever is still there gets its name back. false with *why
    // when it stayed; *stayed (when given) then says why the act never
    // began: Changed, OtherDisk or Failed. `shown` names it in the log.
    static bool act(int folder, const QByteArray &name, const ScannedIdentity *expected, const Act &act, const QString &shown, QString *why,
        Outcome *stayed = nullptr);

    // An entry left under its private name `hidden` gets `name` back (the
    // first free "name 2" form when taken; in a folder that loads its
    // entries, one it does not load, noted in KeptBeside for the window)
    // and its record goes; the record stays when neither is possible, for
    // the next start.
    static void giveBack(int folder, const QByteArray &hidden, const QByteArray &name, const QByteArray &record, const QString &shown);
};
