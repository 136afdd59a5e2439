#include "platform/ZipArchiveReader.h"

#include <QSet>
#include <sys/stat.h>
#include <unzip.h>

#include "platform/OutsideFile.h"

namespace {
// Stored names longer than this are refused rather than cut short.
constexpr uLong kNameBuffer = 4096;

// The folder an entry is directly inside, "" for the top.
QString folderOf(const QString &name)
{
    const QString relative = name.endsWith(QLatin1Char('/')) ? name.chopped(1) : name;
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relative.left(slash + 1);
}

// The central directory's size as the end record states it, or -1. The end
// record is the last one of the archive's final 64 KiB, where its comment fits.
qint64 recordedDirectorySize(const QString &path)
{
    constexpr qint64 kRecord = 22;
    const QByteArray tail = OutsideFile::tail(path, kRecord + 0xFFFF).bytes;
    const qsizetype at = tail.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
    if (at < 0 || tail.size() - at < kRecord)
        return -1;
    const auto byte = [&](int offset) { return quint32(quint8(tail.at(at + offset))); };
    return qint64(byte(12) | byte(13) << 8 | byte(14) << 16 | byte(15) << 24);
}

bool isLinkMode(uLong externalAttributes)
{
    const mode_t mode = static_cast<mode_t>((externalAttributes >> 16) & 0xFFFF);
    return (mode & S_IFMT) == S_IFLNK;
}
} // namespace

ZipArchiveReader::ZipArchiveReader(const QString &path, const std::atomic<bool> *stop)
{
    // A pipe or a device named like an archive would block or never end: the
    // archive is read through the descriptor that was found to be a regular file.
    OutsideFile::Result refused;
    const OutsideFile::Handle file = OutsideFile::open(path, OutsideFile::FollowLinks, &refused);
    if (!file.isOpen()) {
        m_error = QStringLiteral("not a regular file (%1)").arg(refused.why);
        return;
    }
    unzFile zip = unzOpen64(file.libraryPath().constData());
    if (!zip) {
        m_error = QStringLiteral("not a zip archive");
        return;
    }
    unz_global_info64 global;
    QString refusal;
    int status = UNZ_BADZIPFILE;
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK)
        refusal = QStringLiteral("damaged central directory");
    else if (global.number_entry > kMaxEntries)
        refusal = QStringLiteral("%1 entries, more than the %2 read at most").arg(global.number_entry).arg(kMaxEntries);
    else
        status = unzGoToFirstFile(zip);
    // 0xFFFF is the 16-bit count's "65,535 or more": writers that add a zip64
    // end record only past 4 GiB (minizip 1.1) leave the real count unsaid.
    // Such a directory is counted as it is walked, and its end shows as a
    // record that is not one (minizip walks on until then).
    const bool countUnsaid = global.number_entry == 0xFFFF;
    quint64 directoryBytes = 0;
    quint64 walked = 0;
    while (refusal.isEmpty() && status == UNZ_OK) {
        ++walked;
        if (countUnsaid && walked > kMaxEntries) {
            refusal = QStringLiteral("more than the %1 entries read at most").arg(kMaxEntries);
            break;
        }
        if (stop && (walked % 1024) == 0 && stop->load()) {
            refusal = QStringLiteral("stopped");
            break;
        }
        unz_file_info64 info;
        char name[kNameBuffer + 1];
        if (unzGetCurrentFileInfo64(zip, &info, name, kNameBuffer, nullptr, 0, nullptr, 0) != UNZ_OK) {
            status = UNZ_BADZIPFILE;
            break;
        }
        // The fixed part of a directory record and its three variable fields.
        directoryBytes += 46 + quint64(info.size_filename) + info.size_file_extra + info.size_file_comment;
        if (directoryBytes > kMaxDirectoryBytes) {
            refusal = QStringLiteral("a central directory above the %1 bytes read at most").arg(kMaxDirectoryBytes);
            break;
        }
        if (info.size_filename >= kNameBuffer) {
            ++m_rejected;
        } else {
            name[info.size_filename] = '\0';
            const QString text = QString::fromUtf8(name, qsizetype(info.size_filename));
            if (!isSafeName(text) || isLinkMode(info.external_fa)) {
                ++m_rejected;
            } else if (!m_positions.contains(text)) {
                unz64_file_pos position;
                if (unzGetFilePos64(zip, &position) != UNZ_OK) {
                    status = UNZ_BADZIPFILE;
                    break;
                }
                m_positions.insert(text, {position.pos_in_zip_directory, position.num_of_file});
                m_byFolder[folderOf(text)].append(m_entries.size());
                m_entries.append({text, text.endsWith(QLatin1Char('/'))});
            }
        }
        status = unzGoToNextFile(zip);
        if (status == UNZ_BADZIPFILE && countUnsaid && qint64(directoryBytes) == recordedDirectorySize(path))
            status = UNZ_END_OF_LIST_OF_FILE; // every byte of the directory was a record
    }
    if (refusal.isEmpty() && status != UNZ_END_OF_LIST_OF_FILE)
        refusal = QStringLiteral("damaged central directory");
    if (!refusal.isEmpty()) {
        unzClose(zip);
        m_entries.clear();
        m_positions.clear();
        m_byFolder.clear();
        m_error = refusal;
        return;
    }
    m_zip = zip;
}

ZipArchiveReader::~ZipArchiveReader()
{
    if (m_zip)
        unzClose(static_cast<unzFile>(m_zip));
}

QList<ZipArchiveReader::Entry> ZipArchiveReader::entriesIn(const QString &folder) const
{
    QList<Entry> inside;
    for (const qsizetype index : m_byFolder.value(folder))
        inside.append(m_entries.at(index));
    return inside;
}

QStringList ZipArchiveReader::folderNamesIn(const QString &folder) const
{
    // One pass over the names: a folder may have no entry of its own.
    QStringList names;
    QSet<QString> seen;
    for (const Entry &entry : m_entries) {
        if (!entry.name.startsWith(folder))
            continue;
        const qsizetype slash = entry.name.indexOf(QLatin1Char('/'), folder.size());
        if (slash < 0)
            continue;
        const QString name = entry.name.mid(folder.size(), slash - folder.size());
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    return names;
}

bool ZipArchiveReader::isSafeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    QString relative = name;
    if (relative.endsWith(QLatin1Char('/')))
        relative.chop(1);
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            return false;
    }
    return true;
}

std::optional<QByteArray> ZipArchiveReader::read(const QString &name, qint64 cap)
{
    if (!m_zip)
        return std::nullopt;
    const auto found = m_positions.constFind(name);
    if (found == m_positions.constEnd() || name.endsWith(QLatin1Char('/')))
        return std::nullopt;
    unzFile zip = static_cast<unzFile>(m_zip);
    unz64_file_pos position;
    position.pos_in_zip_directory = found->directoryOffset;
    position.num_of_file = found->entryNumber;
    if (unzGoToFilePos64(zip, &position) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
        return std::nullopt;
    QByteArray bytes;
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const int got = unzReadCurrentFile(zip, buffer, sizeof buffer);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // The header's size is not trusted: the count of bytes that came out is.
        if (bytes.size() + got > cap) {
            ok = false;
            break;
        }
        bytes.append(buffer, got);
    }
    // Reports a checksum mismatch once the whole entry was read.
    if (unzCloseCurrentFile(zip) != UNZ_OK)
        ok = false;
    if (!ok)
        return std::nullopt;
    return bytes;
}
