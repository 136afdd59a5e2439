/*
 * Changes a real file the way another program might, so that each style leaves a different trace:
 * another inode under the name, other bytes behind the same size and modification time, or changed
 * metadata alone. save() picks the system calls by style, and both in-place styles share one
 * helper. A step that fails is reported as a failure of the running test, not returned.
 */
#include "support/ProgramSave.h"

#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/FileName.h"
#include "support/TestFiles.h"

namespace {

void renameOrFail(const QString &from, const QString &to)
{
    ASSERT_EQ(::rename(FileName::encode(from).constData(), FileName::encode(to).constData()), 0) << from.toStdString();
}

// The same size and modification time as before: only the bytes tell the
// save (or, the same bytes, only the change time).
void writeInPlace(const QString &path, const QByteArray &given)
{
    // A null array asks for the file's own bytes, which is how SameBytes calls this; an empty but
    // non-null one is taken as given.
    const QByteArray bytes = given.isNull() ? TestFiles::read(path) : given;
    const int fd = ::open(FileName::encode(path).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path.toStdString();
    struct stat before;
    ASSERT_EQ(::fstat(fd, &before), 0);
    // pwrite does not shorten a file, so 3 bytes over 5 would leave the last 2 of the old ones
    // behind.
    ASSERT_EQ(qint64(before.st_size), bytes.size()) << "a save as long as what it overwrites";
    EXPECT_EQ(::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0), bytes.size());
    // Both times get the old modification time. The change time cannot be set this way: the kernel
    // moves it on, and that is the trace SameBytes leaves.
    const struct timespec times[2] = {before.st_mtim, before.st_mtim};
    EXPECT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

} // namespace

void ProgramSave::save(Style style, const QString &path, const QByteArray &bytes)
{
    // Beside the target, because rename does not work across file systems.
    const QString temporary = QFileInfo(path).path() + QStringLiteral("/save.tmp");
    switch (style) {
    case Style::None:
        return;
    case Style::Over:
        TestFiles::write(temporary, bytes);
        renameOrFail(temporary, path);
        return;
    case Style::Backup:
        // The old inode lives on under name~, and until the write below nothing exists under the
        // name itself.
        renameOrFail(path, path + QLatin1Char('~'));
        TestFiles::write(path, bytes);
        return;
    case Style::InPlace:
        writeInPlace(path, bytes);
        return;
    case Style::Mode:
        ASSERT_EQ(::chmod(FileName::encode(path).constData(), 0640), 0) << path.toStdString();
        return;
    case Style::Attribute:
        // The 4 is the length of "mine" without its closing zero. The file system must support
        // user attributes, or the assertion fails.
        ASSERT_EQ(::setxattr(FileName::encode(path).constData(), "user.xdg.comment", "mine", 4, 0), 0) << path.toStdString();
        return;
    case Style::SameBytes:
        writeInPlace(path, QByteArray());
        return;
    case Style::Link:
        // Unlike the rename in Backup, link does not replace an existing name~ but fails.
        ASSERT_EQ(::link(FileName::encode(path).constData(), FileName::encode(path + QLatin1Char('~')).constData()), 0)
            << path.toStdString();
        return;
    }
}

const char *ProgramSave::name(Style style)
{
    switch (style) {
    case Style::None:
        return "no save";
    case Style::Over:
        return "a save renamed over the name";
    case Style::Backup:
        return "a backup name~ and a new file";
    case Style::InPlace:
        return "a save written into the file in place";
    case Style::Mode:
        return "its mode changed";
    case Style::Attribute:
        return "an attribute set";
    case Style::SameBytes:
        return "the same bytes written again, the time set back";
    case Style::Link:
        return "a second name name~ linked to it";
    }
    return "";
}
