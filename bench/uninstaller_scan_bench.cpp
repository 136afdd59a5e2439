// Times the uninstaller's first all-mode search (one walk of the whole home
// and the system Applications folder for bundles and installer files, then
// the bundle sizes until "appSizeUpdate") against GNU `find` doing the same
// search in one pass with the same pruning (hidden folders and bundles not
// entered, no bundle looked for in the home's Library, installer files only
// below the home) plus one `du -s` of every bundle, all with a warm cache,
// checks that both found the same applications and installer files, and
// prints the ratio engine / peer. find and du come with the base system.
//
//   uninstaller_scan_bench [top folders] [sub-folders each] [files per folder] [bundles]
//
// The default home has 100 x 100 folders of 20 files (200,000 files in about
// 10,000 folders), 300 bundles of about 40 files in home/Applications, an
// installer file in every 25th folder and a Library with bundles (never
// listed) and installer files (listed); it is removed afterwards.

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "platform/NotificationCenter.h"
#include "platform/PlistCodec.h"
#include "platform/RealHome.h"
#include "support/BenchFiles.h"
#include "support/BenchMemory.h"
#include "support/BenchProgram.h"
#include "support/BenchTimer.h"
#include "uninstaller/InstallerScaner.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/SystemRoot.h"

namespace {

bool buildHome(const QString &home, int tops, int subs, int files, int bundles)
{
    int folderIndex = 0;
    for (int t = 0; t < tops; ++t) {
        for (int s = 0; s < subs; ++s, ++folderIndex) {
            const QString folder = QStringLiteral("%1/top%2/sub%3").arg(home).arg(t).arg(s);
            if (!BenchFiles::fillFolder(folder, files, "file", 2000))
                return false;
            if (folderIndex % 25 == 0) {
                const char *kind = folderIndex % 50 == 0 ? ".dmg" : ".pkg";
                if (!BenchFiles::writeFilled(QFile::encodeName(folder) + "/Installer " + QByteArray::number(folderIndex) + kind, 100))
                    return false;
            }
        }
    }
    // Pruned by both: installers in a hidden folder.
    for (int i = 0; i < 20; ++i) {
        const QString hidden = QStringLiteral("%1/.cache/c%2").arg(home).arg(i);
        QDir().mkpath(hidden);
        BenchFiles::writeFilled(QFile::encodeName(hidden) + "/hidden.dmg", 10);
    }
    // The home's Library: its installer files count, its bundles do not.
    for (int i = 0; i < 20; ++i) {
        const QString library = QStringLiteral("%1/Library/Application Support/vendor%2").arg(home).arg(i);
        if (!BenchFiles::fillFolder(library, files, "file", 2000))
            return false;
        BenchFiles::writeFilled(QFile::encodeName(library) + "/update.pkg", 100);
        const QString bundle = library + QStringLiteral("/Helper.app");
        if (!QDir().mkpath(bundle + "/Contents") || !PlistCodec::writeFile(bundle + "/Contents/Info.plist", QVariantMap(), false))
            return false;
    }
    for (int b = 0; b < bundles; ++b) {
        const QString bundle = QStringLiteral("%1/Applications/%2App%3.app").arg(home, b % 3 == 0 ? "Suite/" : "").arg(b);
        QVariantMap info{{"CFBundleIdentifier", QStringLiteral("com.bench.app%1").arg(b)}, {"CFBundleExecutable", "run"}};
        if (!QDir().mkpath(bundle + "/Contents/MacOS") || !PlistCodec::writeFile(bundle + "/Contents/Info.plist", info, false))
            return false;
        BenchFiles::writeFilled(QFile::encodeName(bundle) + "/Contents/MacOS/run", 2000);
        for (int r = 0; r < 4; ++r) {
            const QString resources = QStringLiteral("%1/Contents/Resources/r%2").arg(bundle).arg(r);
            QDir().mkpath(resources);
            for (int i = 0; i < 9; ++i)
                BenchFiles::writeFilled(QFile::encodeName(resources) + "/res" + QByteArray::number(i), (i * 101) % 3000);
        }
        // Inside the bundle: never an installer of the home walk.
        BenchFiles::writeFilled(QFile::encodeName(bundle) + "/Contents/Resources/inside.pkg", 10);
    }
    return true;
}

QStringList sortedLines(const QByteArray &text)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct PeerResult
{
    QStringList installers;
    QStringList bundles;
    double seconds = 0;
};

// One find over both roots prints the bundles and the installer files to
// files of their own.
PeerResult runPeer(const QString &home, const QString &systemApplications, const QString &scratch)
{
    PeerResult result;
    const QString bundles = scratch + "/bundles.txt";
    const QString installers = scratch + "/installers.txt";
    const BenchTimer timer;
    BenchProgram::run("find",
        {home, systemApplications, "-mindepth", "1", "(", "-type", "d", "-name", ".*", "-prune", ")", "-o", "(", "-type", "d", "-name",
            "?*.app", "(", "-path", home + "/Library/*", "-o", "-fprint", bundles, ")", "-prune", ")", "-o", "(", "-type", "f", "(",
            "-name", "?*.dmg", "-o", "-name", "?*.pkg", "-o", "-name", "?*.mpkg", ")", "-path", home + "/*", "-fprint", installers, ")"});
    result.bundles = sortedLines(readAll(bundles));
    result.installers = sortedLines(readAll(installers));
    BenchProgram::run("du", QStringList{"-s"} + result.bundles);
    result.seconds = timer.seconds();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int tops = argc > 1 ? std::atoi(argv[1]) : 100;
    const int subs = argc > 2 ? std::atoi(argv[2]) : 100;
    const int files = argc > 3 ? std::atoi(argv[3]) : 20;
    const int bundles = argc > 4 ? std::atoi(argv[4]) : 300;

    QTemporaryDir root(QDir::tempPath() + "/moravel-uninstaller-bench-XXXXXX");
    QTemporaryDir scratch(QDir::tempPath() + "/moravel-uninstaller-peer-XXXXXX");
    if (!root.isValid() || !scratch.isValid())
        return 2;
    const QString home = root.path() + "/home";
    const QString system = root.path() + "/system";
    QDir().mkpath(system + "/Applications");
    std::printf("building %d x %d folders of %d files and %d bundles...\n", tops, subs, files, bundles);
    std::fflush(stdout);
    const BenchTimer build;
    if (!buildHome(home, tops, subs, files, bundles)) {
        std::fprintf(stderr, "could not build the home\n");
        return 2;
    }
    std::printf("built in %.1f s\n", build.seconds());
    RealHome::setOverride(home);
    SystemRoot::setOverride(system);

    // Warm the cache for both.
    runPeer(home, system + "/Applications", scratch.path());

    SearchApplications engine(QStringLiteral("SAVEPATH"), false);
    QObject observer;
    bool sized = false;
    NotificationCenter::defaultCenter().addObserver(
        &observer, SearchApplications::sizeUpdateNotification(), [&](const Notification &) { sized = true; });
    // Memory: the peak growth over the engine's scan.
    const qint64 rssBefore = BenchMemory::statusKb("VmRSS:");
    BenchMemory::resetPeak();
    const BenchTimer timer;
    QThread *worker = QThread::create([&] { engine.searchApplications({SystemRoot::applicationsPath(), home}); });
    worker->start();
    while (!sized)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double engineSeconds = timer.seconds();
    worker->wait();
    delete worker;
    const qint64 peakGrowthKb = BenchMemory::statusKb("VmHWM:") - rssBefore;

    const PeerResult peer = runPeer(home, system + "/Applications", scratch.path());

    QStringList engineBundles;
    for (const AppItemPtr &item : engine.allApplications())
        engineBundles.append(item->path());
    engineBundles.sort();
    QStringList engineInstallers = InstallerScaner::shareInstance()->installPaths();
    engineInstallers.sort();
    const bool agree = engineBundles == peer.bundles && engineInstallers == peer.installers;
    std::printf(
        "engine: %d applications, %d installer files in %.3f s\n", int(engineBundles.size()), int(engineInstallers.size()), engineSeconds);
    std::printf(
        "find + du: %d applications, %d installer files in %.3f s\n", int(peer.bundles.size()), int(peer.installers.size()), peer.seconds);
    std::printf("results agree: %s\n", agree ? "yes" : "NO");
    std::printf("engine peak memory growth: %.1f MB\n", peakGrowthKb / 1024.0);
    std::printf("ratio engine / peer: %.2f\n", engineSeconds / peer.seconds);
    return agree ? 0 : 1;
}
