#pragma once

#include <QByteArray>
#include <QStringList>

// The private names Moravel gives items while it acts on them (".moravel-"
// and a random number): a scanned item hidden in its own folder while it is
// checked and removed or moved, and a copy being made in another file
// system before it gets the user's name. A process killed on its way would
// leave such names behind, invisible to the next scan, so every one is
// written down (and flushed to disk) before it exists and forgotten once the
// item has its name back or is gone. The next start puts hidden items back
// under their names and takes half-made copies away.
//
// Each record is a small file of its own in Moravel's data folder, so
// removals on several threads never wait for each other.
class PrivateNames
{
public:
    enum class Kind {
        Hidden, // an item of the user's, under a private name in its folder
        Copy, // a copy being made; never the only one of its kind
    };

    // A fresh private name.
    static QByteArray make();
    // Whether a name is one Moravel gives (what walks must never list as the user's).
    static bool isPrivate(const QByteArray &name);

    // Writes down that `privateName` in the open folder is about to hold the
    // entry `original` (a hidden item, or a copy that is to get that name).
    // Answers the record to forget later; empty when it could not be written
    // (and then nothing may be renamed or made: a console-log line says why).
    static QByteArray record(Kind kind, int folder, const QByteArray &original, const QByteArray &privateName);
    // The item has its name again or is gone: the record goes.
    static void forget(const QByteArray &record);

    // Gives the hidden entry of the open folder its name `name` back, or the
    // first free "name 2", "name 3", ... when that one was taken meanwhile;
    // never replaces anything. *given holds the name it got.
    static bool giveNameBack(int folder, const QByteArray &hidden, const QByteArray &name, QByteArray *given = nullptr);

    // At the start, before any work: each recorded hidden item still there
    // gets its name back, each half-made copy goes, and the records are
    // forgotten. Answers one line per item put back or copy taken away (each
    // also in the console log).
    static QStringList recover();

    // Where the records are (in Moravel's data folder).
    static QString folder();
};
