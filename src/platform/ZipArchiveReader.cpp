#include "platform/ZipArchiveReader.h"

#include <QSet>
#include <algorithm>
#include <sys/stat.h>
#include <unzip.h>
#include <vector>

#include "platform/ConsoleLog.h"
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

quint64 littleEndian(const unsigned char *p, int width)
{
    quint64 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

// Where an entry's local header starts and the least its data reaches: the
// local header's fixed part and the compressed bytes. Read from the central
// record at `record`; a 32-bit field that reads 0xFFFFFFFF is in the zip64
// extra field. False when the record is not where minizip said.
bool dataRange(const OutsideFile::Handle &file, quint64 record, const unz_file_info64 &info, quint64 *start, quint64 *end)
{
    unsigned char fixed[46];
    if (!file.readAt(reinterpret_cast<char *>(fixed), sizeof fixed, qint64(record)) || littleEndian(fixed, 4) != 0x02014b50)
        return false;
    quint64 offset = littleEndian(fixed + 42, 4);
    if (offset == 0xFFFFFFFF) {
        const quint64 nameLength = littleEndian(fixed + 28, 2);
        const quint64 extraLength = littleEndian(fixed + 30, 2);
        QByteArray extra(qsizetype(extraLength), Qt::Uninitialized);
        if (!file.readAt(extra.data(), qint64(extraLength), qint64(record + 46 + nameLength)))
            return false;
        const auto *p = reinterpret_cast<const unsigned char *>(extra.constData());
        for (quint64 at = 0; at + 4 <= extraLength;) {
            const quint64 id = littleEndian(p + at, 2);
            const quint64 length = littleEndian(p + at + 2, 2);
            if (at + 4 + length > extraLength)
                return false;
            if (id == 0x0001) {
                // Only the fields whose 32-bit twin is full are there, in this order.
                quint64 field = at + 4;
                field += littleEndian(fixed + 24, 4) == 0xFFFFFFFF ? 8 : 0;
                field += littleEndian(fixed + 20, 4) == 0xFFFFFFFF ? 8 : 0;
                if (field + 8 > at + 4 + length)
                    return false;
                offset = littleEndian(p + field, 8);
                break;
            }
            at += 4 + length;
        }
    }
    *start = offset;
    *end = offset + 30 + info.compressed_size;
    return *end > offset;
}

// True when two entries' data overlap (or start at the same header).
bool sharesData(std::vector<std::pair<quint64, quint64>> &ranges)
{
    std::sort(ranges.begin(), ranges.end());
    for (size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].first < ranges[i - 1].second)
            return true;
    }
    return false;
}

bool isLinkMode(uLong externalAttributes)
{
    const mode_t mode = static_cast<mode_t>((externalAttributes >> 16) & 0xFFFF);
    return (mode & S_IFMT) == S_IFLNK;
}
} // namespace

ZipArchiveReader::ZipArchiveReader(const QString &path, const std::atomic<bool> *stop)
    : m_stop(stop)
    , m_path(path)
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
    std::vector<std::pair<quint64, quint64>> ranges;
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
        unz64_file_pos position;
        quint64 start = 0;
        quint64 end = 0;
        if (unzGetFilePos64(zip, &position) != UNZ_OK || !dataRange(file, position.pos_in_zip_directory, info, &start, &end)) {
            status = UNZ_BADZIPFILE;
            break;
        }
        ranges.emplace_back(start, end);
        if (info.size_filename >= kNameBuffer) {
            ++m_rejected;
        } else {
            name[info.size_filename] = '\0';
            const QString text = QString::fromUtf8(name, qsizetype(info.size_filename));
            if (!isSafeName(text) || isLinkMode(info.external_fa)) {
                ++m_rejected;
            } else if (!m_positions.contains(text)) {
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
    if (refusal.isEmpty() && sharesData(ranges))
        refusal = QStringLiteral("entries that share their data");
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
    if (!m_zip || m_inflated > kMaxInflatedBytes)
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
        m_inflated += got;
        if (m_inflated > kMaxInflatedBytes) {
            ConsoleLog::log(
                QStringLiteral("Not reading more of the archive %1: more than %2 bytes inflated").arg(m_path).arg(kMaxInflatedBytes));
            ok = false;
            break;
        }
        if (m_stop && m_stop->load()) {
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
