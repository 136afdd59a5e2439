#pragma once

#include <QString>
#include <QUrl>

// The maker's web host (usage report, help page). Built in with the CMake
// setting MORAVEL_WEB_ORIGIN; the environment variable MORAVEL_WEB_HOST
// overrides it (tests point it at a local server).
class WebHost
{
public:
    // Scheme and host, without a trailing separator, e.g. "https://www.moravel.example".
    static QString base();
    // base() joined with an absolute path such as "/api/user/behavior/".
    static QUrl url(const QString &path);
    // The maker's support mail address, on the same host ("www." dropped).
    static QString supportAddress();
};
