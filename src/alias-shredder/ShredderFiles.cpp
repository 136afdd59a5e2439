#include "alias-shredder/ShredderFiles.h"

#include "alias-shredder/ShredderFileAccess.h"
#include "platform/ConsoleLog.h"
#include "platform/DiskBoundary.h"
#include "platform/Dispatch.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/NotificationCenter.h"
#include "platform/ScannedIdentity.h"
#include "platform/SharedInstance.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"

#include <QMutexLocker>
#include <QSemaphore>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Removes an entry that is not a regular file or folder (a link, FIFO,
// socket or device) as itself; the remover's answer.
bool removeAsItself(const QString &path)
{
    return FileRemover::instance().removeItem(path);
}

void merge(CleanResult &into, const CleanResult &from)
{
    into.setFileCount(into.fileCount() + from.fileCount());
    into.setTotleSize(into.totleSize() + from.totleSize());
    for (const QString &path : from.cannotRemovePaths())
        into.addCannotRemovePath(path, from.cannotRemoveReason(path));
}

QString tr(const char *text)
{
    return LanguageSetting::localizedString(QString::fromUtf8(text));
}

// Every folder between a chosen folder and an item inside it that stayed
// stays as well; each gets a reason line of its own, or it reads as forgotten.
void keepFoldersAround(CleanResult &result, const QString &chosen)
{
    const QString inside = chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/');
    const QStringList stayed = result.cannotRemovePaths();
    QSet<QString> listed(stayed.cbegin(), stayed.cend());
    for (const QString &path : stayed) {
        for (qsizetype slash = path.lastIndexOf(QLatin1Char('/')); slash >= inside.size();
             slash = path.lastIndexOf(QLatin1Char('/'), slash - 1)) {
            const QString folder = path.left(slash);
            if (listed.contains(folder))
                continue;
            listed.insert(folder);
            result.addCannotRemovePath(folder, ShredderFiles::reasonText(ShredderFiles::Reason::ContentsStayed));
        }
    }
}

} // namespace

QString ShredderFiles::reasonText(Reason reason)
{
    switch (reason) {
    case Reason::None:
        break;
    case Reason::OtherName:
        return tr("Another name (hard link) shares its data");
    case Reason::NotWritable:
        return tr("It cannot be written");
    case Reason::Stopped:
        return tr("Stopped before it was shredded");
    case Reason::Changed:
        return tr("It changed after it was chosen");
    case Reason::NotListed:
        return tr("Some of its contents cannot be read");
    case Reason::NotRemoved:
        return tr("It was overwritten but could not be removed");
    case Reason::ContentsStayed:
        return tr("Some of its contents were not shredded");
    case Reason::OtherDisk:
        return tr("It is on another disk");
    }
    return QString();
}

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
    QHash<QString, ScannedIdentity> chosen;
    for (const QString &path : paths) {
        CleanDataPtr row = CleanData::create();
        row->setPath(path);
        row->setIcon(path);
        const ScannedIdentity identity = ScannedIdentity::of(path);
        chosen.insert(path, identity);
        // A folder's own entry size says nothing: its contents are measured
        // on the worker (chosenFolderSizes) and shown once known.
        row->setSize(identity.kind() == ScannedIdentity::Kind::Folder ? 0 : identity.size());
        row->setObj(path);
        if (rows.isEmpty()) {
            row->setModuleName(LanguageSetting::localizedString(QStringLiteral("Eraser")));
            row->setModuleIcon(QStringLiteral("leftbutton-eraser-normal"));
        }
        rows.append(row);
    }
    QMutexLocker locker(&m_lock);
    m_cleanDatas = rows;
    m_chosen = chosen;
}

QHash<QString, qint64> ShredderFiles::chosenFolderSizes() const
{
    QStringList folders;
    {
        QMutexLocker locker(&m_lock);
        for (auto it = m_chosen.cbegin(); it != m_chosen.cend(); ++it) {
            if (it.value().kind() == ScannedIdentity::Kind::Folder)
                folders.append(it.key());
        }
    }
    const QList<qint64> sums = JunkFolderWalk::directorySizes(folders, &m_stop);
    QHash<QString, qint64> sizes;
    for (qsizetype i = 0; i < folders.size(); ++i)
        sizes.insert(folders.at(i), sums.value(i));
    return sizes;
}

QList<CleanDataPtr> ShredderFiles::cleanDatas() const
{
    QMutexLocker locker(&m_lock);
    return m_cleanDatas;
}

bool ShredderFiles::shredderFile(const QString &path, bool one)
{
    return overwrite(path, one, nullptr) == Reason::None;
}

ShredderFiles::Reason ShredderFiles::overwrite(const QString &path, bool one, const ScannedIdentity *expected)
{
    ShredderFileAccess &access = ShredderFileAccess::instance();
    const int fd = access.openForWriting(path);
    if (fd < 0 && errno == EXDEV)
        return Reason::OtherDisk;
    if (fd < 0)
        return expected && !expected->changeAt(path).isEmpty() ? Reason::Changed : Reason::NotWritable;
    struct stat st;
    Reason reason = Reason::None;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        reason = Reason::Changed;
    // The very file that was chosen or listed, checked on the open descriptor.
    else if (expected && !expected->changeFrom(ScannedIdentity::fromStat(st)).isEmpty())
        reason = Reason::Changed;
    // A file with further hard links keeps its bytes under names outside the
    // chosen item; overwriting it would destroy those too.
    else if (st.st_nlink > 1)
        reason = Reason::OtherName;
    if (reason == Reason::None && st.st_size > 0) {
        const QByteArray &pattern = one ? m_data : m_data0;
        qint64 offset = 0;
        while (reason == Reason::None && offset < st.st_size) {
            if (m_stop.load()) {
                reason = Reason::Stopped; // cut short: the file was not overwritten whole
                break;
            }
            const qint64 piece = qMin<qint64>(kBufferSize, st.st_size - offset);
            if (!access.writeAt(fd, pattern.constData(), piece, offset))
                reason = Reason::NotWritable;
            offset += piece;
        }
        if (reason == Reason::None && !access.sync(fd))
            reason = Reason::NotWritable;
    }
    access.close(fd);
    return reason;
}

ShredderFiles::Reason ShredderFiles::shredListedFile(const QString &path, const ScannedIdentity &listed, int passes)
{
    Reason reason = overwrite(path, true, &listed);
    if (reason == Reason::None && passes > 1) {
        // The first pass changed its time: the second checks the same inode.
        const ScannedIdentity afterFirst = ScannedIdentity::of(path);
        reason = afterFirst.device() == listed.device() && afterFirst.inode() == listed.inode() ? overwrite(path, false, &afterFirst)
                                                                                                : Reason::Changed;
    }
    if (reason == Reason::None && !removeAsItself(path))
        reason = Reason::NotRemoved;
    return reason;
}

CleanResultPtr ShredderFiles::shredderDir(const QString &folder)
{
    CleanResultPtr result = CleanResult::create();
    QStringList stack{folder};
    bool complete = true;
    qint64 count = 0;
    qint64 size = 0;
    const auto fail = [&result](const QString &path, Reason reason) {
        ConsoleLog::log(QStringLiteral("Not shredded, %1: %2").arg(reasonText(reason), FileName::display(path)));
        result->addCannotRemovePath(path, reasonText(reason));
    };

    // The folders below the chosen one as the walk listed them, parents first.
    QList<std::pair<QString, ScannedIdentity>> folders;
    while (!stack.isEmpty()) {
        if (m_stop.load()) {
            complete = false;
            break;
        }
        const QString current = stack.takeLast();
        const QString prefix = current + QLatin1Char('/');
        bool listed = false;
        const QList<JunkFolderWalk::Entry> entries = JunkFolderWalk::list(current, &listed);
        // What could not be listed is never removed unseen: its folder stays.
        if (!listed)
            fail(current, Reason::NotListed);
        for (const JunkFolderWalk::Entry &entry : entries) {
            if (m_stop.load()) {
                complete = false;
                break;
            }
            const QString path = prefix + entry.name;
            if (entry.isDir && DiskBoundary::stopsAt(path)) {
                fail(path, Reason::OtherDisk);
            } else if (entry.isDir) {
                stack.append(path);
                folders.append({path, ScannedIdentity::fromEntry(entry)});
            } else if (entry.isRegular) {
                // Two passes, as files inside folders always had; both must
                // succeed before the file goes.
                const Reason reason = shredListedFile(path, ScannedIdentity::fromEntry(entry), 2);
                if (reason == Reason::None) {
                    ++count;
                    size += CommonFunction::getDiskFileSize(entry.size);
                } else {
                    fail(path, reason);
                }
            } else if (!FileRemover::instance().removeScanned(path, ScannedIdentity::fromEntry(entry))) {
                // Links, FIFOs, sockets and devices go without being opened.
                fail(path, Reason::NotRemoved);
            }
        }
    }

    // The folder goes only once everything in it was shredded; after a stop
    // what was not reached yet stays.
    if (!complete || !result->cannotRemovePaths().isEmpty())
        removeEmptiedFolders(folders, *result);
    if (!complete)
        fail(folder, Reason::Stopped);
    else if (!result->cannotRemovePaths().isEmpty())
        fail(folder, Reason::ContentsStayed);
    else if (removeAsItself(folder))
        ++count;
    else
        fail(folder, Reason::NotRemoved);
    result->setFileCount(count);
    result->setTotleSize(size);
    return result;
}

void ShredderFiles::removeEmptiedFolders(const QList<std::pair<QString, ScannedIdentity>> &folders, CleanResult &result)
{
    // Deepest first, so a folder that held only emptied folders is empty in
    // its turn. Only a folder that is empty now goes, and only while it is
    // still the one listed; one that still holds something says so.
    for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
        const QString &path = it->first;
        if (result.cannotRemovePaths().contains(path))
            continue;
        bool listed = false;
        const bool empty = JunkFolderWalk::list(path, &listed).isEmpty() && listed;
        if (!empty)
            result.addCannotRemovePath(path, reasonText(Reason::ContentsStayed));
        else if (!FileRemover::instance().removeScanned(path, it->second))
            result.addCannotRemovePath(path, reasonText(Reason::NotRemoved));
    }
}

void ShredderFiles::shredItem(
    const QString &path, const ScannedIdentity &chosen, const CleanResultPtr &result, const QList<CleanDataPtr> &rows)
{
    CleanResult own;
    const QString change = chosen.changeAt(path);
    if (!chosen.isValid() && !ScannedIdentity::of(path).isValid()) {
        // Nothing was there to shred, and nothing is.
    } else if (!change.isEmpty()) {
        ConsoleLog::log(QStringLiteral("Not shredded, %1 since it was chosen: %2").arg(change, FileName::display(path)));
        own.addCannotRemovePath(path, reasonText(Reason::Changed));
    } else if (chosen.kind() == ScannedIdentity::Kind::Folder && DiskBoundary::stopsAt(path)) {
        // A mount's root: nothing of it is the user's to shred.
        ConsoleLog::log(QStringLiteral("Not shredded, %1: %2").arg(reasonText(Reason::OtherDisk), FileName::display(path)));
        own.addCannotRemovePath(path, reasonText(Reason::OtherDisk));
    } else if (chosen.kind() == ScannedIdentity::Kind::Folder) {
        merge(own, *shredderDir(path));
        keepFoldersAround(own, path);
    } else if (chosen.kind() == ScannedIdentity::Kind::File) {
        const Reason reason = shredListedFile(path, chosen, 1);
        if (reason == Reason::None) {
            own.setFileCount(1);
            own.setTotleSize(chosen.size());
        } else {
            ConsoleLog::log(QStringLiteral("Not shredded, %1: %2").arg(reasonText(reason), FileName::display(path)));
            own.addCannotRemovePath(path, reasonText(reason));
        }
    } else if (FileRemover::instance().removeScanned(path, chosen)) {
        // A link goes as a link, its target untouched.
        own.setFileCount(1);
    } else {
        own.addCannotRemovePath(path, reasonText(Reason::NotRemoved));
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
    const QList<CleanDataPtr> rows = cleanDatas();
    QHash<QString, ScannedIdentity> chosen;
    {
        QMutexLocker locker(&m_lock);
        chosen = m_chosen;
    }

    QSemaphore done;
    int dispatched = 0;
    for (const QString &path : paths) {
        if (m_stop.load()) {
            QMutexLocker locker(&m_lock);
            result->addCannotRemovePath(path, reasonText(Reason::Stopped));
            continue;
        }
        ++dispatched;
        // What the cleaning rows showed; a job without rows takes the items as they are now.
        const ScannedIdentity identity = chosen.contains(path) ? chosen.value(path) : ScannedIdentity::of(path);
        Dispatch::async([this, path, identity, result, rows, &done] {
            shredItem(path, identity, result, rows);
            done.release();
        });
    }
    done.acquire(dispatched);

    for (const CleanDataPtr &row : rows) {
        if (result->cannotRemovePaths().contains(row->obj().toString()))
            row->setFailed(true);
        row->setFinish(true);
    }
    return result;
}
