#include "platform/ZipArchiveReader.h"

#include <QFile>
#include <sys/stat.h>
#include <unzip.h>

namespace {
// Stored names longer than this are refused rather than cut short.
constexpr uLong kNameBuffer = 4096;

bool isLinkMode(uLong externalAttributes)
{
    const mode_t mode = static_cast<mode_t>((externalAttributes >> 16) & 0xFFFF);
    return (mode & S_IFMT) == S_IFLNK;
}
} // namespace

ZipArchiveReader::ZipArchiveReader(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    // A pipe or a device named like an archive would block or never end.
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        m_error = QStringLiteral("not a regular file");
        return;
    }
    unzFile zip = unzOpen64(native.constData());
    if (!zip) {
        m_error = QStringLiteral("not a zip archive");
        return;
    }
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        unz_file_info64 info;
        char name[kNameBuffer + 1];
        if (unzGetCurrentFileInfo64(zip, &info, name, kNameBuffer, nullptr, 0, nullptr, 0) != UNZ_OK) {
            status = UNZ_BADZIPFILE;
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
                m_entries.append({text, text.endsWith(QLatin1Char('/'))});
            }
        }
        status = unzGoToNextFile(zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        unzClose(zip);
        m_entries.clear();
        m_positions.clear();
        m_error = QStringLiteral("damaged central directory");
        return;
    }
    m_zip = zip;
}

ZipArchiveReader::~ZipArchiveReader()
{
    if (m_zip)
        unzClose(static_cast<unzFile>(m_zip));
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
