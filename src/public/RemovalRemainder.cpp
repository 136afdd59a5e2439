#include "public/RemovalRemainder.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/LongPath.h"
#include "platform/ScannedIdentity.h"

RemovalRemainder::Measure RemovalRemainder::measure(const QString &path, const ScannedIdentity &scanned, qint64 sizeAtScan, const Sum &sum)
{
    Measure result;
    result.left = sizeAtScan;
    if (scanned.kind() != ScannedIdentity::Kind::Folder)
        return result;
    // No link on the way nor at the end.
    const int folder = LongPath::openFolder(FileName::encode(path));
    if (folder < 0)
        return result;
    // The handle is the scanned folder's or nothing counts; from here on no
    // rename can put another folder in its place.
    struct stat st;
    if (::fstat(folder, &st) == 0 && scanned.changeFrom(ScannedIdentity::fromStat(st)).isEmpty()) {
        result.left = sum(folder);
        result.went = qMax<qint64>(0, sizeAtScan - result.left);
    }
    ::close(folder);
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
