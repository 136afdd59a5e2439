#include "ShredderFiles.h"

#include "ShredderFileAccess.h"
#include "platform/Dispatch.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/NotificationCenter.h"
#include "platform/SharedInstance.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"

#include <QFile>
#include <QMutexLocker>
#include <QSemaphore>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool lstatPath(const QString &path, struct stat *st)
{
    return ::lstat(QFile::encodeName(path).constData(), st) == 0;
}

// Removes an entry that is not a regular file or folder (a link, FIFO,
// socket or device) as itself; false when it is still there.
bool removeAsItself(const QString &path)
{
    struct stat st;
    return FileRemover::instance().removeItem(path) || !lstatPath(path, &st);
}

void merge(CleanResult &into, const CleanResult &from)
{
    into.setFileCount(into.fileCount() + from.fileCount());
    into.setTotleSize(into.totleSize() + from.totleSize());
    for (const QString &path : from.cannotRemovePaths())
        into.addCannotRemovePath(path);
}

} // namespace

ShredderFiles::ShredderFiles()
    : m_data(kBufferSize, '\x01')
    , m_data0(kBufferSize, '\x01')
{ }

ShredderFiles *ShredderFiles::shareShredder()
{
    static SharedInstance<ShredderFiles> shared([] { return new ShredderFiles; });
    return shared.get();
}

void ShredderFiles::creatCleanData(const QStringList &paths)
{
    QList<CleanDataPtr> rows;
    for (const QString &path : paths) {
        CleanDataPtr row = CleanData::create();
        row->setPath(path);
        row->setIcon(path);
        struct stat st;
        row->setSize(lstatPath(path, &st) ? qint64(st.st_size) : 0);
        row->setObj(path);
        if (rows.isEmpty()) {
            row->setModuleName(LanguageSetting::localizedString(QStringLiteral("Eraser")));
            row->setModuleIcon(QStringLiteral("leftbutton-eraser-normal"));
        }
        rows.append(row);
    }
    QMutexLocker locker(&m_lock);
    m_cleanDatas = rows;
}

QList<CleanDataPtr> ShredderFiles::cleanDatas() const
{
    QMutexLocker locker(&m_lock);
    return m_cleanDatas;
}

bool ShredderFiles::shredderFile(const QString &path, bool one)
{
    ShredderFileAccess &access = ShredderFileAccess::instance();
    const int fd = access.openForWriting(path);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // A file with further hard links keeps its bytes under names outside the
    // chosen item; overwriting it would destroy those too.
    ok = ok && st.st_nlink <= 1;
    if (ok && st.st_size > 0) {
        const QByteArray &pattern = one ? m_data : m_data0;
        qint64 offset = 0;
        while (ok && offset < st.st_size) {
            if (m_stop.load()) {
                ok = false; // cut short: the file was not overwritten whole
                break;
            }
            const qint64 piece = qMin<qint64>(kBufferSize, st.st_size - offset);
            ok = access.writeAt(fd, pattern.constData(), piece, offset);
            offset += piece;
        }
        ok = ok && access.sync(fd);
    }
    access.close(fd);
    return ok;
}

CleanResultPtr ShredderFiles::shredderDir(const QString &folder)
{
    CleanResultPtr result = CleanResult::create();
    QStringList stack{folder};
    bool complete = true;
    qint64 count = 0;
    qint64 size = 0;

    while (!stack.isEmpty()) {
        if (m_stop.load()) {
            complete = false;
            break;
        }
        const QString current = stack.takeLast();
        const QString prefix = current + QLatin1Char('/');
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(current)) {
            if (m_stop.load()) {
                complete = false;
                break;
            }
            const QString path = prefix + entry.name;
            if (entry.isDir) {
                stack.append(path);
            } else if (entry.isRegular) {
                // Two passes, as files inside folders always had; both must
                // succeed before the file goes.
                if (shredderFile(path, true) && shredderFile(path, false) && removeAsItself(path)) {
                    ++count;
                    size += CommonFunction::getDiskFileSize(entry.size);
                } else {
                    result->addCannotRemovePath(path);
                }
            } else if (!removeAsItself(path)) {
                // Links, FIFOs, sockets and devices go without being opened.
                result->addCannotRemovePath(path);
            }
        }
    }

    // The folder goes only once everything in it was shredded; after a stop
    // what was not reached yet stays.
    if (complete && result->cannotRemovePaths().isEmpty() && removeAsItself(folder))
        ++count;
    else if (result->cannotRemovePaths().isEmpty())
        result->addCannotRemovePath(folder);
    result->setFileCount(count);
    result->setTotleSize(size);
    return result;
}

void ShredderFiles::shredItem(const QString &path, const CleanResultPtr &result, const QList<CleanDataPtr> &rows)
{
    CleanResult own;
    struct stat st;
    if (lstatPath(path, &st)) {
        if (S_ISDIR(st.st_mode)) {
            merge(own, *shredderDir(path));
        } else if (S_ISREG(st.st_mode)) {
            if (shredderFile(path, true) && removeAsItself(path)) {
                own.setFileCount(1);
                own.setTotleSize(st.st_size);
            } else {
                own.addCannotRemovePath(path);
            }
        } else if (removeAsItself(path)) {
            // A link goes as a link, its target untouched.
            own.setFileCount(1);
        } else {
            own.addCannotRemovePath(path);
        }
    }
    {
        QMutexLocker locker(&m_lock);
        merge(*result, own);
    }
    for (const CleanDataPtr &row : rows) {
        if (row->obj().toString() == path) {
            if (!own.cannotRemovePaths().isEmpty())
                row->setFailed(true);
            row->setFinish(true);
            break;
        }
    }
    NotificationCenter::defaultCenter().postOnMain(QStringLiteral("shredderFileFinish"), path);
}

CleanResultPtr ShredderFiles::shredderFiles(const QStringList &paths)
{
    CleanResultPtr result = CleanResult::create();
    m_stop.store(false);
    const QList<CleanDataPtr> rows = cleanDatas();

    QSemaphore done;
    int dispatched = 0;
    for (const QString &path : paths) {
        if (m_stop.load())
            break;
        ++dispatched;
        Dispatch::async([this, path, result, rows, &done] {
            shredItem(path, result, rows);
            done.release();
        });
    }
    done.acquire(dispatched);

    for (const CleanDataPtr &row : rows)
        row->setFinish(true);
    return result;
}
