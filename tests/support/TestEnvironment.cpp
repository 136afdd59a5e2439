/*
 * Points the process at a home of its own by setting environment variables and the RealHome
 * override to folders under one root. The root is remembered, so the folders can be made again
 * later; install() must therefore come before makeFolders().
 */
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
    makeFolders();
    qputenv("HOME", homeDir.toUtf8());
    qputenv("XDG_DATA_HOME", (homeDir + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (homeDir + "/.config").toUtf8());
    qputenv("XDG_CACHE_HOME", (homeDir + "/.cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    RealHome::setOverride(homeDir);
}

void TestEnvironment::makeFolders()
{
    QDir().mkpath(g_root + "/home");
    QDir().mkpath(g_root + "/runtime");
    // The XDG rules want the runtime folder open to its owner alone, which mkpath does not ensure.
    QFile::setPermissions(g_root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
