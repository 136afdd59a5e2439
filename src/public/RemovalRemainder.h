#pragma once

#include <QString>
#include <functional>

class ScannedIdentity;

// What a removal that failed still took, and the words that say why the rest
// stayed. A folder's removal goes entry by entry: a mount inside it, an entry
// that would not go or a Stop leaves it part removed, and what went is freed
// all the same. Pages count what left the disk, so the folder is measured
// again, the way its scan summed it.
class RemovalRemainder
{
public:
    // The sum the scan used for a folder, of the folder held open
    // (JunkFolderWalk's sums "At" a folder).
    using Sum = std::function<qint64(int folder)>;

    struct Measure
    {
        // Bytes that left the disk (never below 0).
        qint64 went = 0;
        // Bytes the item holds now: what its row shows.
        qint64 left = 0;
    };

    // The folder at `path`, still the one the scan saw (`scanned`), measured
    // with `sum` through its own handle (opened without passing a link on
    // the way or at the end): only what stayed in it counts, whatever is renamed
    // meanwhile. It held `sizeAtScan` at the scan. Anything else (a file,
    // which stays whole, an item gone or replaced) counts nothing and keeps
    // `sizeAtScan`: nobody can tell what of it went.
    static Measure measure(const QString &path, const ScannedIdentity &scanned, qint64 sizeAtScan, const Sum &sum);

    // The reason a page shows for an item that stayed: the remover's `why`,
    // or the Stop when it cut the removal short. The remover logs the reasons
    // it finds itself; those it cannot name (a Stop, a plain failure) are
    // logged here, so the console log and the page say the same.
    static QString reason(const QString &path, const QString &why, bool stopped);
    static QString unnamedFailure();
    static QString stoppedMidway();
};
