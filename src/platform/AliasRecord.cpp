/*
 * Packs a target's path and lstat identity into bytes and turns such bytes back into a path. Every
 * reader goes through parse, which checks the whole layout before handing out a field; resolve
 * then compares the recorded identity with what is at the path now.
 */
#include "platform/AliasRecord.h"

#include <QDir>
#include <QtEndian>
#include <cstring>
#include <sys/stat.h>

#include "platform/FileName.h"

namespace {

struct Parsed
{
    quint8 kind = 0;
    quint64 device = 0;
    quint64 inode = 0;
    QString path;
};

// These numbers are written into records, so changing one would make existing records look stale.
quint8 kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return 1;
    if (S_ISDIR(mode))
        return 2;
    if (S_ISLNK(mode))
        return 3;
    return 0;
}

// Fills *out only once every check has passed. A record for "/tmp/x" has length 6 and must be
// exactly 36 bytes; a byte more or less is refused.
bool parse(const QByteArray &data, Parsed *out)
{
    // The size test comes first, since the fixed offsets read below reach up to byte 29.
    if (data.size() < AliasRecord::HeaderSize || !data.startsWith(AliasRecord::magic()) || quint8(data.at(8)) != 1)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const quint32 length = qFromBigEndian<quint32>(bytes + 26);
    if (length == 0 || length > quint32(AliasRecord::MaxPathBytes) || data.size() != AliasRecord::HeaderSize + qsizetype(length))
        return false;
    const QByteArray pathBytes = data.mid(AliasRecord::HeaderSize);
    const QString path = QString::fromUtf8(pathBytes);
    // Invalid UTF-8 decodes to replacement characters, so encoding it again gives different bytes
    // and the record is refused.
    if (pathBytes.contains('\0') || path.toUtf8() != pathBytes || !path.startsWith(QLatin1Char('/')))
        return false;
    out->kind = quint8(data.at(9));
    out->device = qFromBigEndian<quint64>(bytes + 10);
    out->inode = qFromBigEndian<quint64>(bytes + 18);
    out->path = path;
    return true;
}

} // namespace

QByteArray AliasRecord::magic()
{
    return QByteArrayLiteral("MRVALIAS");
}

QByteArray AliasRecord::encode(const QString &rawPath)
{
    if (!rawPath.startsWith(QLatin1Char('/')))
        return {};
    // A trailing separator would make lstat look through a link.
    const QString path = QDir::cleanPath(rawPath);
    const QByteArray pathBytes = path.toUtf8();
    // The same limits as in parse, so that no record is made that could not be read back.
    if (pathBytes.size() > MaxPathBytes || pathBytes.contains('\0'))
        return {};
    struct stat st;
    if (::lstat(FileName::encode(path).constData(), &st) != 0)
        return {};
    QByteArray data(HeaderSize, '\0');
    auto *bytes = reinterpret_cast<uchar *>(data.data());
    std::memcpy(bytes, magic().constData(), 8);
    bytes[8] = 1;
    bytes[9] = kindOf(st.st_mode);
    qToBigEndian<quint64>(quint64(st.st_dev), bytes + 10);
    qToBigEndian<quint64>(quint64(st.st_ino), bytes + 18);
    qToBigEndian<quint32>(quint32(pathBytes.size()), bytes + 26);
    return data + pathBytes;
}

QString AliasRecord::resolve(const QByteArray &data, bool *stale, int *status)
{
    Parsed record;
    if (!parse(data, &record)) {
        if (status)
            *status = Malformed;
        return {};
    }
    struct stat st;
    if (::lstat(FileName::encode(record.path).constData(), &st) != 0) {
        if (status)
            *status = TargetMissing;
        return {};
    }
    if (status)
        *status = NoError;
    // A file replaced by another at the same path usually has a new inode: the path is still
    // returned, with *stale true.
    if (stale)
        *stale = quint64(st.st_dev) != record.device || quint64(st.st_ino) != record.inode || kindOf(st.st_mode) != record.kind;
    return record.path;
}

QString AliasRecord::recordedPath(const QByteArray &data)
{
    Parsed record;
    return parse(data, &record) ? record.path : QString();
}

bool AliasRecord::isRecord(const QByteArray &data)
{
    Parsed record;
    return parse(data, &record);
}
