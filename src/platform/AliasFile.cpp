/*
 * Recognises, reads and writes files that hold one alias record. Recognition goes from cheap to
 * costly: lstat for a regular file, then the size, then the magic bytes; the rest of the record is
 * judged by AliasRecord when it is resolved.
 */
#include "platform/AliasFile.h"

#include <sys/stat.h>

#include "platform/AliasRecord.h"
#include "platform/FileName.h"
#include "platform/FileRewrite.h"
#include "platform/OutsideFile.h"

namespace {

bool isRegularFile(const QString &path, qint64 *size = nullptr)
{
    struct stat st;
    // lstat, not stat: a link to an alias file must not count as one.
    if (::lstat(FileName::encode(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (size)
        *size = st.st_size;
    return true;
}

} // namespace

bool AliasFile::isAliasFile(const QString &path)
{
    qint64 size = 0;
    // Spares opening files too short for the magic. Eight matching bytes pass here, yet resolve as
    // Malformed.
    if (!isRegularFile(path, &size) || size < AliasRecord::magic().size())
        return false;
    return OutsideFile::head(path, AliasRecord::magic().size(), OutsideFile::NoLinks).bytes == AliasRecord::magic();
}

QByteArray AliasFile::read(const QString &path)
{
    if (!isAliasFile(path))
        return {};
    // One byte past the largest record is enough to tell an oversized file is malformed.
    return OutsideFile::head(path, AliasRecord::HeaderSize + AliasRecord::MaxPathBytes + 1, OutsideFile::NoLinks).bytes;
}

QString AliasFile::resolve(const QString &aliasPath, bool *stale, int *status)
{
    // For anything but an alias file read gives no bytes, which resolves as Malformed.
    return AliasRecord::resolve(read(aliasPath), stale, status);
}

bool AliasFile::write(const QString &aliasPath, const QString &targetPath)
{
    const QByteArray record = AliasRecord::encode(targetPath);
    if (record.isEmpty())
        return false;
    // Only the file seen here is replaced, never what takes its name meanwhile.
    const ScannedIdentity now = ScannedIdentity::of(aliasPath);
    if (now.isValid() && now.kind() != ScannedIdentity::Kind::File)
        return false;
    return FileRewrite::replace(aliasPath, now, record);
}
