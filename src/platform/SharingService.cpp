/*
 * Refuses every request: perform() defers to canPerform(), so the items go unused and only a log
 * line results.
 */
#include "platform/SharingService.h"

#include "platform/ConsoleLog.h"

bool SharingService::canPerform(Kind kind)
{
    Q_UNUSED(kind);
    return false;
}

bool SharingService::perform(Kind kind, const QStringList &items)
{
    Q_UNUSED(items);
    if (canPerform(kind))
        return true;
    ConsoleLog::log(QStringLiteral("the sharing service %1 is not available").arg(name(kind)));
    return false;
}

QString SharingService::name(Kind kind)
{
    // Any kind but Twitter is named Facebook, so a new Kind needs its own branch.
    return kind == Kind::Twitter ? QStringLiteral("Twitter") : QStringLiteral("Facebook");
}
