// The login item "Kestrune": starts Moravel in the status bar at login unless it
// already runs (LoginLauncher).
#include <QCoreApplication>

#include "shell/LoginLauncher.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return LoginLauncher::run(QCoreApplication::applicationDirPath() + QStringLiteral("/moravel"));
}
