#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

// Reads single entries of a zip archive that comes from the user's disk (an
// application archive), without ever unpacking it: the caller asks for the few
// entries it needs by name and gets their bytes in memory.
//
// Archives are outside data. An entry whose name is absolute, holds a ".."
// component, a backslash or an empty component, or whose Unix mode (the high
// half of its external attributes) marks a symbolic link, is left out of the
// listing and cannot be read. An entry is read up to a cap whatever size its
// header claims, and a damaged entry (bad data or checksum) reads as nothing.
//
// An archive of more than kMaxEntries entries or a central directory above
// kMaxDirectoryBytes is not opened: walking and holding it would cost seconds
// to hours of one core and its memory, for an icon. Where the end record gives
// only the 16-bit "65,535 or more", the entries are counted as they are walked.
//
// Entries that share data (the same local header twice, or overlapping
// ranges) are how a small archive inflates without end: such an archive is
// not opened. One reader inflates at most kMaxInflatedBytes in all, whatever
// its callers ask for.
//
// One reader belongs to one thread.
class ZipArchiveReader
{
public:
    // Far above any icon or Info.plist of an application archive.
    static constexpr qint64 kEntryCap = 8 * 1024 * 1024;
    static constexpr quint64 kMaxEntries = 100000;
    static constexpr quint64 kMaxDirectoryBytes = quint64(64) * 1024 * 1024;
    static constexpr qint64 kMaxInflatedBytes = 4 * kEntryCap;

    struct Entry
    {
        // The name as stored, "/" between components; a folder's ends with "/".
        QString name;
        bool isFolder = false;
    };

    // Opens a regular file (a link to one is followed) and walks its central
    // directory once, indexing the entries by folder; see isOpen(). A true
    // `stop` ends the walk and leaves the reader closed, and ends a read.
    explicit ZipArchiveReader(const QString &path, const std::atomic<bool> *stop = nullptr);
    ~ZipArchiveReader();
    ZipArchiveReader(const ZipArchiveReader &) = delete;
    ZipArchiveReader &operator=(const ZipArchiveReader &) = delete;

    // False when the file is not a readable zip archive (missing, not a
    // regular file, not a zip, truncated directory); error() then says why.
    bool isOpen() const { return m_zip != nullptr; }
    QString error() const { return m_error; }

    // The accepted entries in archive order.
    const QList<Entry> &entries() const { return m_entries; }
    // How many entries were refused for their name or mode.
    int rejectedCount() const { return m_rejected; }
    bool contains(const QString &name) const { return m_positions.contains(name); }
    // The accepted entries directly inside a folder ("Payload/A.app/"; "" for
    // the top), files and folders, in archive order.
    QList<Entry> entriesIn(const QString &folder) const;
    // The names of the folders directly inside a folder, in the order they
    // first appear, also those that only show in their entries' names.
    QStringList folderNamesIn(const QString &folder) const;

    // The bytes of an accepted file entry; nothing when the name is not one,
    // when it holds more than `cap` bytes or more than this reader may still
    // inflate (logged), when its data is damaged, or on a stop.
    std::optional<QByteArray> read(const QString &name, qint64 cap = kEntryCap);

    // Whether a stored name is acceptable as a relative path (see above).
    static bool isSafeName(const QString &name);

private:
    struct Position
    {
        quint64 directoryOffset = 0;
        quint64 entryNumber = 0;
    };

    void *m_zip = nullptr;
    const std::atomic<bool> *m_stop = nullptr;
    QString m_path;
    qint64 m_inflated = 0;
    QString m_error;
    QList<Entry> m_entries;
    QHash<QString, Position> m_positions;
    // Folder ("a/b/", "" for the top) -> indexes into m_entries of what is directly inside.
    QHash<QString, QList<qsizetype>> m_byFolder;
    int m_rejected = 0;
};
