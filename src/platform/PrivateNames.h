#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <ctime>
#include <utility>

class MadeFile;
struct stat;

// The private names Moravel gives items while it acts on them (".moravel-"
// and a random number): a scanned item hidden in its own folder while it is
// checked and removed or moved, and a copy being made in another file
// system before it gets the user's name. A process killed on its way would
// leave such names behind, invisible to the next scan, so every one is
// written down (and flushed to disk) before it exists and forgotten once the
// item has its name back or is gone. The next start puts hidden items back
// under their names, takes half-made copies away and undoes a rewrite cut
// short (the user's file kept, Moravel's new one dropped only while it is
// provably as made, else kept in sight); a record whose folder
// cannot be reached then (renamed, replaced by a link, on a disk not mounted)
// stays for a later start, and one that cannot be read is kept aside.
//
// Each record is a small file of its own in Moravel's data folder, so
// removals on several threads never wait for each other. Only the process
// holding the journal's lock (JournalLock) writes or reads records.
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
    // (and then nothing may be renamed or made: a console-log line says why),
    // as when another Moravel owns the journal.
    static QByteArray record(Kind kind, int folder, const QByteArray &original, const QByteArray &privateName);
    // Why this thread's last record() answered empty, as the line of the act
    // that could not begin says it (JournalLock::reason).
    static QString recordFailure();
    // The item has its name again or is gone: the record goes.
    static void forget(const QByteArray &record);
    // The original of a move across disks, hidden in the open folder and
    // found as copied (`item` as it was), is about to take `privateName`
    // there; its complete copy, `copyHidden` in the open `copyFolder`
    // (`copy` as it is), gets its name (`copyName` first) next. Once that
    // copy has its name, a start after a kill finishes the move: what is
    // left of the original goes but for the files that differ from their
    // copy (CopyCompare: changed since `comparedFrom`, when the last
    // compare began), which stay under the item's name; before, the
    // original gets its name back. The copy is found again by its inode and
    // its mark (CopyMark) when its disk comes back under another device
    // number; when it cannot be told, the original stays under its private
    // name and the start says where both are. Answers the record to
    // forget; empty as record().
    static QByteArray moving(int folder, const QByteArray &original, const QByteArray &privateName, const struct stat &item, int copyFolder,
        const QByteArray &copyHidden, const QByteArray &copyName, const struct stat &copy, const timespec &comparedFrom);
    // A rewrite of the entry `original` is about to exchange it with the new
    // file it made under `privateName` (recorded as a copy). The record says
    // from now on which of the two is which (`originalFile` as looked at,
    // `newFile` as made, with its digest): a start after a kill gives the
    // original its name back whichever name holds it, or "name 2" when a
    // program took the name meanwhile, and takes the new file away only
    // while it is provably as made (MadeFile). A save a program made into
    // it keeps the name, or stays beside it. Replaces the copy's record (or
    // its own, once an exchange moved the new file's change time) in one
    // step; false when it could not be written.
    static bool rewriting(
        int folder, const QByteArray &original, const QByteArray &privateName, const struct stat &originalFile, const MadeFile &newFile);

    // A rewrite on a file system that cannot exchange two names has checked
    // the file `original` of the open folder, hidden under `privateName`
    // (recorded as hidden), and its new file is about to take the name. The
    // record says from now on that the rewrite is to be finished: a start
    // after a kill finds the new file (`newFile`) under the name and takes
    // the old one away, only while it is still `originalFile` as checked
    // (else it gets its name back, or "name 2"). Replaces the hidden item's
    // record in one step; false when it could not be written.
    static bool replacing(
        int folder, const QByteArray &original, const QByteArray &privateName, const struct stat &originalFile, const struct stat &newFile);

    // Gives the hidden entry of the open folder its name `name` back, or the
    // first free "name 2", "name 3", ... when that one was taken meanwhile
    // (keepBeside's form in a folder that loads its entries by their
    // ending, LoadFolder); never replaces anything. *given holds the name
    // it got.
    static bool giveNameBack(int folder, const QByteArray &hidden, const QByteArray &name, QByteArray *given = nullptr);
    // The same for a file a rewrite keeps beside the one that holds the
    // name: a taken name gives it the first free "name 2" form after the
    // whole name ("agent.plist 2"), which no folder that loads its files by
    // their ending (launch agents, autostart entries) takes for a second one.
    static bool keepBeside(int folder, const QByteArray &hidden, const QByteArray &name, QByteArray *given = nullptr);

    // What a start found in the journal.
    struct Recovery
    {
        // One line per item put back, copy taken away and record kept
        // aside, and per item left waiting the first time it waits or when
        // what is said of it changed (each also in the console log, where a
        // waiting item is said at every start).
        QStringList lines;
        // Items that stay under a private name until a later start, because
        // their folder cannot be reached now: the item's path and the private
        // name it waits under in that folder. Like `lines`, only news.
        QList<std::pair<QString, QString>> waiting;
        // Of those, the ones whose folder was renamed and found by its
        // identity: the item's path and where its private name is now.
        QList<std::pair<QString, QString>> renamed;
        // Records that could not be read, moved into the "kept" folder of
        // the journal (never deleted): their paths there.
        QStringList keptAside;
        // Items put back whose whole copy had also got its name elsewhere
        // (a move across disks of an older Moravel cut short): the item's
        // path and the copy's.
        QList<std::pair<QString, QString>> inBothPlaces;
        // Moves across disks cut short once the whole copy had its name,
        // now finished: the item's path and its copy's.
        QList<std::pair<QString, QString>> movesFinished;
        // Of those, the items where files changed since they were copied
        // stay: the path they stay under (the item's, or its "name 2" form).
        QStringList changesKept;
        // Files whose rewrite was cut short: Moravel's new version went and
        // the file as it was stays. Its path and the path it has now (its
        // "name 2" form when its name was taken). Also the entries whose
        // removal was cut short in a folder that loads its entries
        // (LoadFolder) while a program saved under their name: each is kept
        // beside the save under a name the folder does not load.
        QList<std::pair<QString, QString>> rewritesDropped;
        // Files whose rewrite was cut short once the new version had the
        // name: the old version went, as the rewrite would have done.
        QStringList rewritesFinished;
        // Moravel's new versions of files whose rewrite was cut short that
        // could not be told from a program's save (written into, or from a
        // record of an older version), kept under a visible name: the
        // file's path and the path the new version has now.
        QList<std::pair<QString, QString>> newVersionsKept;
        // Files whose rewrite was cut short while another program had given
        // Moravel's new version a second name too (a backup or snapshot
        // tool's link): the file as it was has its name again and the new
        // version stays only under that other name. The file's path and
        // that name's path (empty when it is not in the file's folder).
        QList<std::pair<QString, QString>> newVersionsLinked;
        // Another Moravel owns the journal: nothing was looked at.
        bool ownedElsewhere = false;
    };

    // At the start, before any work, while this process holds the journal's
    // lock: each recorded hidden item still there gets its name back, each
    // half-made copy goes, and their records go. A record goes otherwise only
    // when its folder is the recorded folder and holds no such private name
    // (the item is provably gone); any other record stays.
    static Recovery recoverAll();
    // recoverAll()'s lines.
    static QStringList recover();

    // Where the records are (in Moravel's data folder).
    static QString folder();
};
