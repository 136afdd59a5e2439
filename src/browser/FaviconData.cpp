/*
 * Recognises the image kind of stored icon bytes and turns them into a file in the icon cache on
 * demand. The constructor settles the kind, and icon() writes the file at its first call and then
 * answers from memory. A filled m_icon marks the entry as settled, whether with a path or with the
 * stock name.
 */
#include "browser/FaviconData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/AppPaths.h"

namespace {
const QString kStockIcon = QStringLiteral("language-icon");

// The caller checks the size first: both at and at + 1 must lie inside the bytes.
quint32 readLE16(const QByteArray &bytes, qsizetype at)
{
    return quint32(uchar(bytes.at(at))) | (quint32(uchar(bytes.at(at + 1))) << 8);
}
} // namespace

FaviconData::FaviconData(qint64 iconID, const QByteArray &bytes)
    : m_iconID(iconID)
    , m_extension(imageExtension(bytes))
{
    // Unrecognised bytes are not kept; the stock name set here makes icon() return before it
    // hashes or writes.
    if (!m_extension.isEmpty())
        m_bytes = bytes;
    else
        m_icon = kStockIcon;
}

QString FaviconData::imageExtension(const QByteArray &bytes)
{
    if (bytes.size() >= 24 && bytes.startsWith("\x89PNG\r\n\x1a\n") && bytes.mid(12, 4) == "IHDR")
        return QStringLiteral("png");
    if (bytes.size() >= 4 && bytes.startsWith("\xff\xd8\xff"))
        return QStringLiteral("jpg");
    if (bytes.size() >= 13 && (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")))
        return QStringLiteral("gif");
    if (bytes.size() >= 26 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    if (bytes.size() >= 26 && bytes.startsWith("BM"))
        return QStringLiteral("bmp");
    // An icon directory: reserved 0, type 1, at least one image whose data lies in the bytes.
    if (bytes.size() >= 22 && readLE16(bytes, 0) == 0 && readLE16(bytes, 2) == 1 && readLE16(bytes, 4) > 0) {
        // The first directory entry starts at byte 6, after the header, and takes 16 bytes, hence
        // the minimum of 22. Its size field lies at 14 and its offset at 18, each joined from two
        // halves.
        const quint32 size = readLE16(bytes, 14) | (readLE16(bytes, 16) << 16);
        const quint32 offset = readLE16(bytes, 18) | (readLE16(bytes, 20) << 16);
        // Added in 64 bits, since a 32-bit sum could wrap: offset 4294967295 plus size 2 would
        // give 1 and pass.
        if (size > 0 && offset >= 22 && quint64(offset) + size <= quint64(bytes.size()))
            return QStringLiteral("ico");
    }
    const QByteArray head = bytes.left(256).trimmed();
    if ((head.startsWith("<svg") || head.startsWith("<?xml")) && bytes.contains("<svg"))
        return QStringLiteral("svg");
    return QString();
}

QString FaviconData::cacheFolder()
{
    return AppPaths::documentsPath() + QStringLiteral("/favicons");
}

QString FaviconData::icon()
{
    // Held through the write, so simultaneous callers wait and then get the settled answer.
    QMutexLocker locker(&m_lock);
    if (!m_icon.isEmpty())
        return m_icon;
    // Named by content, so the same icon of another store or scan shares the file.
    const QString name = QString::fromLatin1(QCryptographicHash::hash(m_bytes, QCryptographicHash::Sha1).toHex());
    const QString path = cacheFolder() + QLatin1Char('/') + name + QLatin1Char('.') + m_extension;
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(cacheFolder());
        // QSaveFile puts the file under its final name only at commit, so a failed write leaves no
        // partial icon for the existence test to find.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_bytes) != m_bytes.size() || !file.commit()) {
            // The failure is remembered: this entry does not try to write again.
            m_icon = kStockIcon;
            return m_icon;
        }
    }
    m_icon = path;
    // The bytes are no longer needed, as later calls return m_icon first.
    m_bytes.clear();
    return m_icon;
}
