#pragma once

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>
#include <QtGlobal>

#include "platform/JunkFolderWalk.h"

struct stat;

// What an item was when a scan listed it: its kind, device and inode, and
// for a file its size and modification time. Between a scan and the removal
// the disk may change; an item is removed only while it is still what the
// user saw. The check looks through the same parent handle FileRemover uses
// (folders walked without following links, the last name not followed), so
// a parent that became a link never passes.
class ScannedIdentity
{
public:
    enum class Kind { None, File, Folder, Link, Other };

    ScannedIdentity() = default;

    // The item as it is now, looked up like FileRemover looks it up; an
    // invalid identity when there is nothing there.
    static ScannedIdentity of(const QString &path);
    static ScannedIdentity fromStat(const struct stat &st);
    // From what a walk saw.
    static ScannedIdentity fromEntry(const JunkFolderWalk::Entry &entry);

    bool isValid() const { return m_kind != Kind::None; }
    Kind kind() const { return m_kind; }
    quint64 device() const { return m_device; }
    quint64 inode() const { return m_inode; }
    qint64 size() const { return m_size; }

    // Empty while the item at path is still this one; otherwise why not
    // ("it is gone", "it was replaced by a folder", "it was changed", ...).
    // A folder's contents may change; a file's size and time may not.
    QString changeAt(const QString &path) const;
    // The same for an item already looked at.
    QString changeFrom(const ScannedIdentity &now) const;
    // Why an item could not be looked at (or hidden), from the errno: a
    // read-only or full disk is named as such.
    static QString lookupFailure(int error);

    // Stricter than changeFrom, for what a copy took: the same item with
    // the same size, modification and change time (a folder's too). A write
    // moves the change time, which no program can set back. Only identities
    // made from a stat carry the change time.
    bool sameVersion(const ScannedIdentity &now) const;

    // The bytes that were read with this identity (FileRewrite::read),
    // shared with the reader's copy, so a rewrite can hold the file to them;
    // nullptr when none were (a scan, a stat).
    const QByteArray *content() const { return m_content ? &m_content->bytes : nullptr; }
    ScannedIdentity withContent(const QByteArray &bytes) const;

private:
    struct Content : QSharedData
    {
        QByteArray bytes;
    };

    Kind m_kind = Kind::None;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_size = 0;
    qint64 m_modifiedSec = 0;
    qint64 m_modifiedNsec = 0;
    qint64 m_changedSec = -1;
    qint64 m_changedNsec = 0;
    // One pointer, null for the many identities a scan keeps.
    QExplicitlySharedDataPointer<Content> m_content;
};
