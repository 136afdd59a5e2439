#pragma once

#include <QByteArray>
#include <ctime>
#include <optional>

struct stat;

// Whether an entry of a moved original is still as its copy holds it, for a
// start that finishes a move cut short once the copy had its name: what a
// program changed in the original after the move's last compare must stay.
// The kind, size and modification time must be the copy's (a copy keeps the
// times); and where the entry's change time is not older than that compare
// (a save that kept the size and set the time back moves it all the same),
// its bytes (a link's target) must be the copy's too. A record of an older
// version knows no such instant: every file is then compared by its bytes.
class CopyCompare
{
public:
    // The copy `copy` in the open folder; `comparedFrom` when the move's
    // last compare began (a coarse clock reading, as file systems stamp).
    CopyCompare(int copyFolder, const QByteArray &copy, const std::optional<timespec> &comparedFrom);

    // The entry at `relative` below the original `original` of the open
    // folder (the original itself when empty), as looked at (`now`).
    bool holds(int folder, const QByteArray &original, const QByteArray &relative, const struct stat &now) const;

private:
    bool changedSince(const struct stat &now) const;

    int m_copyFolder;
    QByteArray m_copy;
    std::optional<timespec> m_comparedFrom;
};
