#include "platform/ScannedRemoval.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Nothing at the path, nor maybe its folder, looked up as the remover looks.
bool isGone(const QString &path)
{
    QByteArray name;
    int error = 0;
    const int parent = FileRemover::openParent(path, &name, &error);
    if (parent < 0)
        return error == ENOENT;
    struct stat st;
    const bool gone = ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    ::close(parent);
    return gone;
}
} // namespace

FileRemover::Removal ScannedRemoval::take(
    const QString &path, const ScannedIdentity &scanned, bool toTrash, QString *trashedPath, QString *why)
{
    const QString goneText = ScannedIdentity::lookupFailure(ENOENT);
    if (isGone(path)) {
        if (why)
            *why = goneText;
        return FileRemover::Removal::AlreadyGone;
    }
    QString reason;
    FileRemover &remover = FileRemover::instance();
    const bool done
        = toTrash ? remover.moveScannedToTrash(path, scanned, trashedPath, &reason) : remover.removeScanned(path, scanned, &reason);
    if (done)
        return FileRemover::Removal::Removed;
    if (why)
        *why = reason;
    // Taken by someone else between the look and the act: the act found
    // nothing under the name.
    return reason == goneText ? FileRemover::Removal::AlreadyGone : FileRemover::Removal::Failed;
}
