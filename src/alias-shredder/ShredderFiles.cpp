#include "alias-shredder/ShredderFiles.h"

#include "alias-shredder/ShredderFileAccess.h"
#include "alias-shredder/ShredderFolderWalk.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/HeldRemoval.h"
#include "platform/JunkFolderWalk.h"
#include "platform/NotificationCenter.h"
#include "platform/QuitSignal.h"
#include "platform/RemovalStep.h"
#include "platform/ScannedIdentity.h"
#include "platform/SharedInstance.h"
#include "public/LanguageSetting.h"

#include <QMutexLocker>
#include <QSemaphore>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

bool ShredderFiles::stopped() const
{
    return m_stop.load() || QuitSignal::stopsWork();
}

ShredderFiles::Take ShredderFiles::takeUnsettled(int fd, int length, Piece *pending)
{
    if (m_unsettled.tryAcquire(length))
        return Take::Taken;
    if (!settle(fd, pending))
        return Take::Failed;
    // Short waits, so a Stop or a quit is seen while the disk catches up.
    constexpr int kWaitMs = 20;
    while (!m_unsettled.tryAcquire(length, kWaitMs)) {
        if (stopped())
            return Take::Stopped;
    }
    // A stop that came while it waited holds: no piece, and no file, begins after it.
    if (stopped()) {
        m_unsettled.release(length);
        return Take::Stopped;
    }
    return Take::Taken;
}

bool ShredderFiles::settle(int fd, Piece *piece)
{
    if (piece->length == 0)
        return true;
    const bool settled = ShredderFileAccess::instance().settle(fd, piece->offset, piece->length);
    m_unsettled.release(piece->length);
    *piece = Piece();
    return settled;
}

ShredderFiles::Reason ShredderFiles::overwritePass(int fd, qint64 size, const QByteArray &pattern, bool *began, bool *cut)
{
    ShredderFileAccess &access = ShredderFileAccess::instance();
    Reason reason = Reason::None;
    // One piece goes to the disk while the next is written.
    Piece pending;
    qint64 offset = 0;
    for (; offset < size; offset += kBufferSize) {
        const int length = int(qMin<qint64>(kBufferSize, size - offset));
        const Take take = stopped() ? Take::Stopped : takeUnsettled(fd, length, &pending);
        if (take != Take::Taken) {
            if (take == Take::Stopped)
                *cut = true;
            else
                reason = Reason::NotWritable;
            break;
        }
        if (!access.writeAt(fd, pattern.constData(), length, offset)) {
            m_unsettled.release(length);
            reason = Reason::NotWritable;
            break;
        }
        *began = true;
        access.startWriting(fd, offset, length);
        Piece before = pending;
        pending = Piece{offset, length};
        if (!settle(fd, &before)) {
            reason = Reason::NotWritable;
            break;
        }
    }
    const bool settled = settle(fd, &pending);
    if (reason != Reason::None)
        return reason;
    // What was written is on the disk before the file goes, or its old bytes would be.
    return offset == 0 || (settled && access.sync(fd)) ? Reason::None : Reason::NotWritable;
}

ShredderFiles::Reason ShredderFiles::shredFileAt(
    int folder, const QByteArray &name, const QString &path, const ScannedIdentity &listed, int passes)
{
    // From the first write to the removal a file is one act, which a quit
    // waits for (its removal is part of it); none begins once a signal came.
    const QuitSignal::Act underWay(QuitSignal::Act::Span::Overwrite);
    if (!underWay.allowed() || stopped())
        return Reason::Stopped;
    ShredderFileAccess &access = ShredderFileAccess::instance();
    const int fd = access.openForWriting(folder, name, path);
    struct stat st;
    if (fd < 0) {
        if (errno == EXDEV)
            return Reason::OtherDisk;
        const bool there = ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        return there && listed.changeFrom(ScannedIdentity::fromStat(st)).isEmpty() ? Reason::NotWritable : Reason::Changed;
    }
    Reason reason = Reason::None;
    // The very file that was chosen or listed, checked on the open descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !listed.changeFrom(ScannedIdentity::fromStat(st)).isEmpty())
        reason = Reason::Changed;
    // A file with further hard links keeps its bytes under names outside the
    // chosen item; overwriting it would destroy those too.
    else if (st.st_nlink > 1)
        reason = Reason::OtherName;
    const qint64 size = st.st_size;
    bool began = false;
    bool cut = false;
    for (int pass = 0; pass < passes && reason == Reason::None && !cut; ++pass)
        reason = overwritePass(fd, size, pass == 0 ? m_data : m_data0, &began, &cut);
    // Stopped before its first piece: not touched, so it stays as it was.
    if (reason == Reason::None && cut && !began)
        reason = Reason::Stopped;

    // Our own passes moved the file's time, so the time listed can no longer
    // pass the removal's check. It checks the file as the passes left it,
    // read on the descriptor that wrote it: held open until the removal
    // ends, that inode cannot be freed and become another file meanwhile,
    // and a write by anyone else since changes the time again.
    ScannedIdentity written;
    if (reason == Reason::None) {
        if (::fstat(fd, &st) != 0 || st.st_size != size)
            reason = Reason::Changed;
        else
            written = ScannedIdentity::fromStat(st);
    }
    if (reason == Reason::None) {
        RemovalStep::reached(RemovalStep::Step::Overwritten);
        QString why;
        const HeldRemoval::Outcome outcome = access.remove(folder, name, written, path, &why);
        if (outcome != HeldRemoval::Outcome::Removed)
            reason = outcome == HeldRemoval::Outcome::Quitting ? Reason::Stopped : Reason::NotRemoved;
        else if (cut)
            ConsoleLog::log(
                QStringLiteral("Stopped while it was overwritten; removed with what was written: %1").arg(FileName::display(path)));
    }
    access.close(fd);
    return reason;
}

void ShredderFiles::shredChosenAt(
    int parent, const QByteArray &name, const QString &path, const ScannedIdentity &chosen, CleanResult &result)
{
    Reason reason = Reason::None;
    if (chosen.kind() == ScannedIdentity::Kind::Folder) {
        ShredderFolderWalk walk(
            m_stop,
            [this](int folder, const QByteArray &entry, const QString &entryPath, const ScannedIdentity &listed) {
                // Two passes, as files inside folders always had; both must
                // succeed before the file goes.
                return shredFileAt(folder, entry, entryPath, listed, 2);
            },
            result);
        walk.run(parent, name, path, chosen);
        return;
    }
    if (chosen.kind() == ScannedIdentity::Kind::File) {
        reason = shredFileAt(parent, name, path, chosen, 1);
        if (reason == Reason::None)
            result.setTotleSize(chosen.size());
    } else {
        // A link goes as a link, its target untouched; a FIFO, socket or
        // device unopened.
        QString why;
        reason = ShredderFolderWalk::reasonOf(ShredderFileAccess::instance().remove(parent, name, chosen, path, &why));
    }
    if (reason == Reason::None) {
        result.setFileCount(1);
        return;
    }
    ConsoleLog::log(QStringLiteral("Not shredded, %1: %2").arg(reasonText(reason), FileName::display(path)));
    result.addCannotRemovePath(path, reasonText(reason));
}

void ShredderFiles::shredItem(const QString &path, const ScannedIdentity &chosen, const CleanResultPtr &result,
    const QList<CleanDataPtr> &rows, const QStringList &paths, QList<ShredderQuitRecord::Item> *destroyed)
{
    CleanResult own;
    QString change = chosen.changeAt(path);
    QByteArray name;
    int error = 0;
    const int parent = change.isEmpty() ? FileRemover::openParent(path, &name, &error) : -1;
    if (change.isEmpty() && parent < 0)
        change = ScannedIdentity::lookupFailure(error);
    if (!chosen.isValid() && !ScannedIdentity::of(path).isValid()) {
        // Nothing was there to shred, and nothing is.
    } else if (!change.isEmpty()) {
        ConsoleLog::log(QStringLiteral("Not shredded, %1 since it was chosen: %2").arg(change, FileName::display(path)));
        own.addCannotRemovePath(path, reasonText(Reason::Changed));
    } else {
        shredChosenAt(parent, name, path, chosen, own);
    }
    if (parent >= 0)
        ::close(parent);
    {
        QMutexLocker locker(&m_lock);
        merge(*result, own);
        if (own.fileCount() > 0)
            destroyed->append(ShredderQuitRecord::Item{path, own.cannotRemovePaths().isEmpty(), own.fileCount()});
        // Written down at once: should the quit end Moravel before the job
        // ends, what went is named all the same.
        if (QuitSignal::received())
            recordDestroyed(paths, *destroyed);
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
    // The quit waits for the job as for an overwrite, so that a job it cuts
    // short writes down what it destroyed before Moravel ends.
    const QuitSignal::Act job(QuitSignal::Act::Span::Overwrite);
    CleanResultPtr result = CleanResult::create();
    const QList<CleanDataPtr> rows = cleanDatas();
    QHash<QString, ScannedIdentity> chosen;
    {
        QMutexLocker locker(&m_lock);
        chosen = m_chosen;
    }

    QSemaphore done;
    int dispatched = 0;
    QList<ShredderQuitRecord::Item> destroyed;
    for (const QString &path : paths) {
        if (!job.allowed() || stopped()) {
            QMutexLocker locker(&m_lock);
            result->addCannotRemovePath(path, reasonText(Reason::Stopped));
            continue;
        }
        ++dispatched;
        // What the cleaning rows showed; a job without rows takes the items as they are now.
        const ScannedIdentity identity = chosen.contains(path) ? chosen.value(path) : ScannedIdentity::of(path);
        Dispatch::async([this, path, identity, result, rows, &paths, &destroyed, &done] {
            shredItem(path, identity, result, rows, paths, &destroyed);
            done.release();
        });
    }
    done.acquire(dispatched);

    for (const CleanDataPtr &row : rows) {
        if (result->cannotRemovePaths().contains(row->obj().toString()))
            row->setFailed(true);
        row->setFinish(true);
    }
    if (QuitSignal::received())
        recordDestroyed(paths, destroyed);
    return result;
}

void ShredderFiles::recordDestroyed(const QStringList &paths, QList<ShredderQuitRecord::Item> destroyed)
{
    // In the order chosen, as the page listed them.
    std::stable_sort(destroyed.begin(), destroyed.end(), [&paths](const ShredderQuitRecord::Item &a, const ShredderQuitRecord::Item &b) {
        return paths.indexOf(a.path) < paths.indexOf(b.path);
    });
    ShredderQuitRecord::write(destroyed);
}
