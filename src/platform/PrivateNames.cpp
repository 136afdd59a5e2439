#include "platform/PrivateNames.h"

#include <QDir>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/LongPath.h"
#include "platform/OutsideFile.h"

namespace {

const QByteArray kPrefix = QByteArrayLiteral(".moravel-");
// A record holds three names and a folder path, each as hex.
constexpr qint64 kMaximumRecord = 64 * 1024;

QString kindText(PrivateNames::Kind kind)
{
    return kind == PrivateNames::Kind::Hidden ? QStringLiteral("hidden") : QStringLiteral("copy");
}

// The path the open folder has now, as the kernel names it.
QByteArray pathOf(int folder)
{
    QByteArray buffer(PATH_MAX * 4, '\0');
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(folder);
    const ssize_t n = ::readlink(link.constData(), buffer.data(), size_t(buffer.size()));
    if (n <= 0 || n >= buffer.size())
        return {};
    return buffer.left(n);
}

struct Record
{
    PrivateNames::Kind kind = PrivateNames::Kind::Hidden;
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray folder;
    QByteArray original;
    QByteArray hidden;
};

bool parse(const QByteArray &text, Record *record)
{
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 5)
        return false;
    if (lines[0] == "hidden")
        record->kind = PrivateNames::Kind::Hidden;
    else if (lines[0] == "copy")
        record->kind = PrivateNames::Kind::Copy;
    else
        return false;
    const QList<QByteArray> identity = lines[1].split(' ');
    bool deviceOk = false;
    bool inodeOk = false;
    if (identity.size() != 2)
        return false;
    record->device = identity[0].toULongLong(&deviceOk);
    record->inode = identity[1].toULongLong(&inodeOk);
    record->folder = QByteArray::fromHex(lines[2]);
    record->original = QByteArray::fromHex(lines[3]);
    record->hidden = QByteArray::fromHex(lines[4]);
    // Only names Moravel gives are ever touched again, and only plain names.
    return deviceOk && inodeOk && record->folder.startsWith('/') && PrivateNames::isPrivate(record->hidden) && !record->original.isEmpty()
        && !record->original.contains('/') && !record->hidden.contains('/') && record->original != "." && record->original != "..";
}

// Puts one recorded item right; false when its folder cannot be reached now
// (a disk not there yet), so the record is kept for a later start.
bool recoverOne(const Record &record, QStringList *done)
{
    const QString where = FileName::decode(record.folder);
    const QString original = FileName::display(where + QLatin1Char('/') + FileName::decode(record.original));
    const int folder = LongPath::openFolder(record.folder);
    if (folder < 0) {
        const int error = errno;
        ConsoleLog::log(QStringLiteral("Cannot reach %1 to put back what Moravel left there: %2")
                            .arg(FileName::display(where), QString::fromLocal8Bit(std::strerror(error))));
        return error == ENOENT || error == ENOTDIR || error == ELOOP;
    }
    struct stat st;
    if (::fstatat(folder, record.hidden.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        // Its act ended, or it was never made: nothing to put right.
        ::close(folder);
        return true;
    }
    QString line;
    if (record.kind == PrivateNames::Kind::Hidden) {
        if (quint64(st.st_dev) != record.device || quint64(st.st_ino) != record.inode)
            ConsoleLog::log(QStringLiteral("What Moravel left as %1 is not the item it recorded; it gets the name back all the same")
                                .arg(FileName::display(FileName::decode(record.hidden))));
        QByteArray given;
        if (PrivateNames::giveNameBack(folder, record.hidden, record.original, &given))
            line = given == record.original
                ? QStringLiteral("Put back %1, which a clean cut short had left under a private name").arg(original)
                : QStringLiteral("Put back %1 as %2 (its name was taken), which a clean cut short had left under a private name")
                      .arg(original, FileName::display(FileName::decode(given)));
        else
            line = QStringLiteral("Could not put back %1 (left as %2)").arg(original, FileName::display(FileName::decode(record.hidden)));
    } else {
        // A copy is never the only one: the item it was made from is still
        // where it was (or put back by its own record).
        if (FileRemover::removeEntry(folder, record.hidden))
            line = QStringLiteral("Took away a half-made copy of %1").arg(original);
        else
            line = QStringLiteral("Could not take away a half-made copy of %1 (left as %2)")
                       .arg(original, FileName::display(FileName::decode(record.hidden)));
    }
    ::close(folder);
    ConsoleLog::log(line);
    done->append(line);
    return true;
}

} // namespace

QByteArray PrivateNames::make()
{
    return kPrefix + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

bool PrivateNames::isPrivate(const QByteArray &name)
{
    return name.startsWith(kPrefix) && name.size() > kPrefix.size();
}

QString PrivateNames::folder()
{
    return AppPaths::dataPath() + QStringLiteral("/private-names");
}

QByteArray PrivateNames::record(Kind kind, int folder, const QByteArray &original, const QByteArray &privateName)
{
    const QByteArray where = pathOf(folder);
    struct stat st;
    quint64 device = 0;
    quint64 inode = 0;
    if (kind == Kind::Hidden && ::fstatat(folder, original.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        device = quint64(st.st_dev);
        inode = quint64(st.st_ino);
    } else if (kind == Kind::Copy && ::fstat(folder, &st) == 0) {
        device = quint64(st.st_dev);
    }
    const QByteArray journal = FileName::encode(PrivateNames::folder());
    if (::mkdir(journal.constData(), 0700) != 0 && errno != EEXIST) {
        ConsoleLog::log(
            QStringLiteral("Cannot make the folder %1: %2").arg(PrivateNames::folder(), QString::fromLocal8Bit(std::strerror(errno))));
        return {};
    }
    const int journalFd = ::open(journal.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const QByteArray name = privateName.mid(kPrefix.size()) + ".record";
    const QByteArray text = kindText(kind).toLatin1() + '\n' + QByteArray::number(device) + ' ' + QByteArray::number(inode) + '\n'
        + where.toHex() + '\n' + original.toHex() + '\n' + privateName.toHex() + '\n';
    const int fd = journalFd < 0 || where.isEmpty()
        ? -1
        : ::openat(journalFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // On disk before the name exists: a power cut must not lose it either.
    // A few hundred bytes to a new regular file: one write or an error.
    bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size()) && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    ok = ok && ::fsync(journalFd) == 0;
    if (journalFd >= 0) {
        if (!ok && fd >= 0)
            ::unlinkat(journalFd, name.constData(), 0);
        ::close(journalFd);
    }
    if (!ok) {
        ConsoleLog::log(QStringLiteral("Cannot write down a private name in %1: %2")
                            .arg(PrivateNames::folder(), QString::fromLocal8Bit(std::strerror(error ? error : EIO))));
        return {};
    }
    return journal + '/' + name;
}

void PrivateNames::forget(const QByteArray &record)
{
    if (!record.isEmpty() && ::unlink(record.constData()) != 0 && errno != ENOENT)
        ConsoleLog::log(QStringLiteral("Cannot forget the record %1").arg(FileName::display(FileName::decode(record))));
}

bool PrivateNames::giveNameBack(int folder, const QByteArray &hidden, const QByteArray &name, QByteArray *given)
{
    const QString text = FileName::decode(name);
    // A clash only costs one more try; stop somewhere all the same.
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QByteArray candidate = attempt == 1 ? name : FileName::encode(FileRemover::trashName(text, attempt));
        int error = 0;
        if (FileRemover::renameNoReplace(folder, hidden, folder, candidate, &error)) {
            if (given)
                *given = candidate;
            return true;
        }
        if (error != EEXIST && error != ENOTEMPTY)
            return false;
    }
    return false;
}

QStringList PrivateNames::recover()
{
    QStringList done;
    const QByteArray journal = FileName::encode(folder());
    const int journalFd = ::open(journal.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (journalFd < 0)
        return done;
    for (const QByteArray &name : LongPath::names(journalFd)) {
        const QByteArray path = journal + '/' + name;
        const OutsideFile::Result file = OutsideFile::read(FileName::decode(path), kMaximumRecord, OutsideFile::NoLinks);
        Record record;
        if (!file.ok || !parse(file.bytes, &record)) {
            ConsoleLog::log(QStringLiteral("The record %1 cannot be read; it is left out").arg(FileName::display(FileName::decode(path))));
            ::unlinkat(journalFd, name.constData(), 0);
            continue;
        }
        if (recoverOne(record, &done))
            ::unlinkat(journalFd, name.constData(), 0);
    }
    ::close(journalFd);
    return done;
}
