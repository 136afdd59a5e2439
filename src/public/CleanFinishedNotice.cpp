/*
 * Posts under one fixed name through the default notification center, passing the payload on as
 * given.
 */
#include "public/CleanFinishedNotice.h"

#include "platform/NotificationCenter.h"

QString CleanFinishedNotice::name()
{
    return QStringLiteral("cleanFinishNotification");
}

void CleanFinishedNotice::post(const QVariantMap &payload)
{
    NotificationCenter::defaultCenter().post(name(), payload);
}
