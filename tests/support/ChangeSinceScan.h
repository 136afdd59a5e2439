#pragma once

#include <QList>
#include <QString>

// What may happen to a listed item between a scan and its removal, for table
// tests of every tool's clean: the change is made on disk, and afterwards
// `untouched` says whether everything the change put in place is still there
// (the edited file, the folder and the document in it, the link and the file
// it points at, the moved parent and the item inside it).
class ChangeSinceScan
{
public:
    enum Kind { Edited, RewrittenInTheSameSecond, ReplacedByFolder, ReplacedByLink, ParentBecameLink };

    static QList<Kind> all() { return {Edited, RewrittenInTheSameSecond, ReplacedByFolder, ReplacedByLink, ParentBecameLink}; }
    static const char *name(Kind kind);
    // Writes other bytes over the file, keeping its inode and size, and puts
    // its modification time back to the same second (another fraction): only
    // a check to the nanosecond sees the change.
    static void rewriteInTheSameSecond(const QString &file);

    // Makes the change to the file at `item`; `spare` is a folder outside the
    // item's parent where a link target may be put.
    ChangeSinceScan(Kind kind, const QString &item, const QString &spare);
    // Undoes a parent link, so the fixture's clean-up does not go through it.
    ~ChangeSinceScan();

    bool untouched() const;
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
    QString m_item;
    QString m_kept; // what must still exist afterwards
    QString m_movedParent;
};
