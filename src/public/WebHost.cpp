/*
 * Reads the host anew on each call, from the environment or else the built-in origin, and derives
 * the URLs and the support address from it.
 */
#include "public/WebHost.h"

#ifndef MORAVEL_WEB_ORIGIN
#define MORAVEL_WEB_ORIGIN "https://www.moravel.example"
#endif

QString WebHost::base()
{
    QString host = qEnvironmentVariable("MORAVEL_WEB_HOST");
    if (host.isEmpty())
        host = QStringLiteral(MORAVEL_WEB_ORIGIN);
    // A loop, so that "host//" loses both slashes.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

QUrl WebHost::url(const QString &path)
{
    return QUrl(base() + path);
}

QString WebHost::supportAddress()
{
    QString host = QUrl(base()).host();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return QStringLiteral("support@") + host;
}
