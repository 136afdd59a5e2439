#pragma once

#include <QMap>
#include <QString>

// The moravel executable started over a throw-away home with one test-only
// automation, as the end-to-end tests run it: offscreen, the home and the
// XDG folders inside `root`, no network, the sanitizers' settings passed on.
class AutomationProcess
{
public:
    struct Run
    {
        bool ended = false; // quit within two minutes (killed otherwise)
        int exitCode = -1;
        QString out;
        QString err;
    };

    // `root` holds `home` and gets a private runtime folder; `variables` are
    // set on top (MORAVEL_AUTOMATION_PATHS, ...).
    static Run run(const QString &root, const QString &home, const QString &automation, const QMap<QString, QString> &variables = {});
};
