#include "support/TestEnvironment.h"

#include <QDir>

#include "TestBuildPaths.h"
#include "platform/RealHome.h"

namespace {
QString g_root;
}

void TestEnvironment::install(const QString &root)
{
    g_root = root;
    const QString homeDir = root + "/home";
    QDir().mkpath(homeDir);
    QDir().mkpath(root + "/runtime");
    QFile::setPermissions(root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", homeDir.toUtf8());
    qputenv("XDG_DATA_HOME", (homeDir + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (homeDir + "/.config").toUtf8());
    qputenv("XDG_CACHE_HOME", (homeDir + "/.cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    RealHome::setOverride(homeDir);
}

QString TestEnvironment::root()
{
    return g_root;
}

QString TestEnvironment::home()
{
    return RealHome::path();
}

QString TestEnvironment::artifactDir()
{
    const QString dir = QStringLiteral(MORAVEL_TEST_ARTIFACTS);
    QDir().mkpath(dir);
    return dir;
}
