#pragma once

#include <QByteArray>
#include <QtGlobal>

// What a move's copy is known by besides its device number, which a disk
// mounted again (after a reboot, on another loop, LUKS or device-mapper
// node) may not keep: the file system's own id (statfs, from its UUID on
// ext4 and btrfs) and the copy's birth time, which no rename, write or
// remount moves. With its inode these tell the copy again on its disk; where
// either is missing (a file system that gives none, a record of an older
// version) nothing can be told from them.
class CopyMark
{
public:
    // The entry `name` of the open folder as it is now; unknown parts stay 0.
    static CopyMark of(int folder, const QByteArray &name);
    // The id of the file system that holds the open folder; 0 when unknown.
    static quint64 fileSystemOf(int folder);

    // "fileSystem birthSeconds birthNanoseconds", as a record holds it.
    QByteArray line() const;
    static bool parse(const QByteArray &line, CopyMark *mark);

    // Both parts are there to tell the copy by.
    bool isKnown() const { return m_fileSystem != 0 && m_born; }
    // The open folder is on the marked file system.
    bool isOnItsDisk(int folder) const;
    // The entry is the marked copy, inode `inode`, whatever its device number.
    bool isTheCopy(int folder, const QByteArray &name, quint64 inode) const;
    // An entry born otherwise than marked (only said where both times are known).
    bool bornOtherwise(int folder, const QByteArray &name) const;

private:
    quint64 m_fileSystem = 0;
    bool m_born = false;
    qint64 m_birthSeconds = 0;
    qint64 m_birthNanoseconds = 0;
};
