#include "public/RemovalRemainder.h"

#include <sys/stat.h>

#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/ScannedIdentity.h"

RemovalRemainder::Measure RemovalRemainder::measure(const QString &path, const ScannedIdentity &scanned, qint64 sizeAtScan, const Sum &sum)
{
    Measure result;
    result.left = sizeAtScan;
    if (scanned.kind() != ScannedIdentity::Kind::Folder)
        return result;
    const QByteArray name = FileName::encode(path);
    struct stat before;
    if (::lstat(name.constData(), &before) != 0 || !scanned.changeFrom(ScannedIdentity::fromStat(before)).isEmpty())
        return result;
    const qint64 left = sum(path);
    // The sum goes by path: a program renaming the folder meanwhile could
    // have put another one under it. A rename changes the folder's change
    // time, so an unchanged one says the sum was the folder's own.
    struct stat after;
    if (::lstat(name.constData(), &after) != 0 || after.st_dev != before.st_dev || after.st_ino != before.st_ino
        || after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
        return result;
    result.left = left;
    result.went = qMax<qint64>(0, sizeAtScan - result.left);
    return result;
}

QString RemovalRemainder::reason(const QString &path, const QString &why, bool stopped)
{
    // The remover's own words when it could not tell what held the item.
    const bool trashMove = why == QLatin1String("it could not be moved to the Trash");
    if (!why.isEmpty() && why != unnamedFailure() && !trashMove)
        return why;
    const QString said = stopped ? stoppedMidway() : why.isEmpty() ? unnamedFailure() : why;
    ConsoleLog::log(
        QStringLiteral("%1 (%2): %3")
            .arg(trashMove ? QStringLiteral("Not moved to the Trash") : QStringLiteral("Not removed"), said, FileName::display(path)));
    return said;
}

QString RemovalRemainder::unnamedFailure()
{
    return QStringLiteral("it could not be removed");
}

QString RemovalRemainder::stoppedMidway()
{
    return QStringLiteral("the clean was stopped while it was being removed");
}
