// Times the privacy engine's full scan of a heavy-use home (until the last
// icon is in) against the sqlite3 shell running the same selects on the same
// stores, and prints the ratio engine / shell. Installs the Debian package
// sqlite3 with apt-get when the shell is missing (and says so).
//
//   privacy_scan_bench [scale percent]
//
// At 100 %: Firefox places.sqlite with 100,000 places and 300,000 visits, a
// Chrome History of 100,000 urls, 20,000 cookies per browser, 10,000
// favicons per browser, a Safari History.plist of 20,000 entries and 20,000
// cache files, built with the tests' fixture builders under a temporary home.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <sys/resource.h>

#include "browser/BroswerManager.h"
#include "platform/RealHome.h"
#include "public/SettingModel.h"
#include "support/BrowserFixtures.h"

namespace fx = BrowserFixtures;

namespace {

// Pages share hosts: with 100,000 addresses each host gets 50 pages, since address(0) and
// address(2000) both fall on host0.
constexpr int kHosts = 2000;

// The page number keeps addresses distinct although hosts repeat. The icon links, the histories
// and the top site call this with the same index range, so their URLs match row for row.
QString address(int i)
{
    return QStringLiteral("https://host%1.bench/page%2").arg(i % kHosts).arg(i);
}

// Writes the stores in turn and gives up at the first failure. main must have redirected the home
// before calling it.
bool build(double scale, const QString &home)
{
    // The casts truncate, and main computes its expected item counts with the same expressions, so
    // a size changed here must change there too.
    const int places = int(100000 * scale);
    const int urls = int(100000 * scale);
    const int cookies = int(20000 * scale);
    const int icons = int(10000 * scale);
    const int safari = int(20000 * scale);
    const int files = int(20000 * scale);
    QStringList domains;
    QList<QPair<QString, QString>> safariCookies;
    // One cookie per domain, numbered so that no domain repeats. The same domains go to the three
    // browsers, which is why main expects one count for all cookie modules.
    for (int i = 0; i < cookies; ++i) {
        domains.append(QStringLiteral(".site%1.bench").arg(i));
        safariCookies.append({domains.last(), QStringLiteral("n")});
    }
    if (!fx::writeChromeCookies(domains) || !fx::writeFirefoxCookies(domains) || !fx::writeSafariCookies(safariCookies))
        return false;
    QList<fx::ChromeUrl> chrome;
    // Visits lie ten minutes apart, in microseconds. The sum has to be 64-bit: the offset alone
    // passes the int range at i = 4.
    for (int i = 0; i < urls; ++i)
        chrome.append({address(i), QStringLiteral("Page %1").arg(i), 13300000000000000LL + qint64(i) * 600000000LL, 1});
    if (!fx::writeChromeHistory(chrome))
        return false;
    QList<fx::Place> firefox;
    QList<fx::FirefoxIcon> firefoxIcons;
    for (int i = 0; i < places; ++i) {
        const qint64 last = 1700000000000000LL + qint64(i) * 600000000LL;
        // Three visits per place, the last one and those one and two seconds before it, turn
        // 100,000 places into 300,000 visits. Ids start at 1. Only the first places refer to an
        // icon: with 10,000 icons, index 9,999 gets icon 10,000 and index 10,000 gets a null.
        firefox.append({i + 1, address(i), QStringLiteral("Place %1").arg(i), last, {last - 2000000, last - 1000000, last},
            i < icons ? QVariant(i + 1) : QVariant()});
    }
    QList<fx::IconLink> links;
    QList<fx::IconBlob> blobs;
    // The id i + 1 ties a page link to its image, so both lists must be numbered alike. Chrome and
    // Safari then share the two lists.
    for (int i = 0; i < icons; ++i) {
        firefoxIcons.append({i + 1, fx::pngBytes()});
        links.append({address(i), i + 1});
        blobs.append({i + 1, fx::pngBytes()});
    }
    if (!fx::writeFirefoxPlaces(firefox, true, firefoxIcons) || !fx::writeChromeFavicons(links, blobs)
        || !fx::writeSafariIcons(links, blobs))
        return false;
    QVariantList entries;
    for (int i = 0; i < safari; ++i)
        entries.append(fx::safariEntry(address(i), QStringLiteral("Safari %1").arg(i), QString::number(700000000 + i * 600)));
    if (!fx::writeSafariHistory(entries) || !fx::writeChromeTopSites({{address(1), QStringLiteral("Top")}}))
        return false;
    const QString cache = home + QStringLiteral("/Library/Caches/Google/Chrome/Default/Cache");
    QDir().mkpath(cache);
    // Sizes cycle from 0 to 4,095 bytes, so files 0 and 4096 are empty. Writing nothing returns 0,
    // which is why only a negative result counts as failure.
    for (int i = 0; i < files; ++i) {
        QFile file(cache + QStringLiteral("/f_%1").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(i % 4096, 'x')) < 0)
            return false;
    }
    return true;
}

// True once no item, and no visit below an item, is still loading. Empty modules pass too, so the
// answer means something only after the scan has ended.
bool iconsIn(const BroswerManager &engine)
{
    for (int module = 0; module < BroswerManager::kModuleCount; ++module) {
        for (const ScaneOuputObjectPtr &item : engine.moduleData(BroswerManager::switchModule(module))) {
            if (item->loading())
                return false;
            for (const ScaneOuputObjectPtr &visit : item->subObjects()) {
                if (visit->loading())
                    return false;
            }
        }
    }
    return true;
}

// The exit code of apt-get is not looked at; the second lookup decides. An empty result means
// there is still no shell, and main then stops.
QString sqliteShell()
{
    QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        std::printf("sqlite3 shell missing: installing the Debian package sqlite3 with apt-get\n");
        QProcess::execute(QStringLiteral("apt-get"), {QStringLiteral("install"), QStringLiteral("-y"), QStringLiteral("sqlite3")});
        shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    }
    return shell;
}

// User plus system time of the given scope: 1 s and 300,000 us of user time with 200,000 us of
// system time give 1,500 ms.
double cpuMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Wall milliseconds of the shell runs; their CPU milliseconds into *cpu.
double timeShell(const QString &shell, double *cpu = nullptr)
{
    // This counter sums all children waited for so far, apt-get and earlier shell runs included,
    // so only the difference belongs to this call.
    const double cpuBefore = cpuMs(RUSAGE_CHILDREN);
    const QString firefox = fx::firefoxProfile();
    // The Safari cookies, the Safari history and the cache files have no run here, although the
    // engine's item counts include them. The selects on places.sqlite share one process, so that
    // store is opened once.
    const QList<QPair<QString, QString>> runs{
        {fx::chromeCookiesPath(), QStringLiteral("select host_key from cookies;")},
        {firefox + QStringLiteral("/cookies.sqlite"), QStringLiteral("select baseDomain from moz_cookies;")},
        {fx::chromeHistoryPath(), QStringLiteral("select distinct url, title,visit_count,last_visit_time from urls;")},
        {firefox + QStringLiteral("/places.sqlite"),
            QStringLiteral("select distinct place_id from moz_historyvisits; select url, title, last_visit_date from moz_places "
                           "where id in (select distinct place_id from moz_historyvisits); select distinct url, id, favicon_id "
                           "from moz_places; select distinct data, id from moz_favicons;")},
        {fx::chromeTopSitesPath(), QStringLiteral("select distinct url, title from urls;")},
        {fx::chromeFaviconsPath(),
            QStringLiteral("select distinct page_url, icon_id from icon_mapping; select distinct image_data, icon_id from "
                           "favicon_bitmaps;")},
        {fx::safariIconsPath(), QStringLiteral("select distinct url, iconID from PageURL; select distinct data, iconID from IconData;")},
    };
    QElapsedTimer timer;
    timer.start();
    for (const auto &run : runs) {
        QProcess process;
        // Discarding the rows keeps this process from collecting them through a pipe, which would
        // add its own cost to the shell's time.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(shell, {QStringLiteral("-readonly"), run.first, run.second});
        // Without -1 the wait would end after Qt's default of 30 seconds. Waiting also makes the
        // child's processor time show up in the reading below.
        process.waitForFinished(-1);
    }
    if (cpu)
        *cpu = cpuMs(RUSAGE_CHILDREN) - cpuBefore;
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double scale = (argc > 1 ? std::atof(argv[1]) : 100.0) / 100.0;
    // The directory and the stores in it are removed when main returns.
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/moravel-bench-XXXXXX"));
    if (!root.isValid())
        return 2;
    const QString home = root.path() + QStringLiteral("/home");
    QDir().mkpath(home);
    // The redirection comes before the first use of the fixtures, the settings and the engine, so
    // that paths derived from the home point into the temporary directory.
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    RealHome::setOverride(home);
    SettingModel::shareSettingModel().loadKeepCookie();
    // This domain matches none of the generated .siteN.bench ones, so the expected cookie counts
    // need no deduction.
    SettingModel::shareSettingModel().setKeepCookies({QStringLiteral("kept.example")});

    QElapsedTimer timer;
    timer.start();
    if (!build(scale, home)) {
        std::printf("could not build the stores\n");
        return 2;
    }
    std::printf("stores built in %.1f s\n", double(timer.elapsed()) / 1000.0);
    const QString shell = sqliteShell();
    if (shell.isEmpty()) {
        std::printf("no sqlite3 shell\n");
        return 2;
    }
    timeShell(shell); // warm the page cache

    BroswerManager &engine = BroswerManager::shareBroswerManager();
    const double engineCpuBefore = cpuMs(RUSAGE_SELF);
    // Restarted before the worker exists, because both threads read this timer: the worker for the
    // scan alone, this thread for the scan with icons.
    timer.restart();
    bool scanned = false;
    std::atomic<qint64> scanNs{0};
    // The scan runs on its own thread so that this one can keep its event loop turning meanwhile.
    QThread *worker = QThread::create([&] {
        scanned = engine.scan();
        scanNs = timer.nsecsElapsed();
    });
    worker->start();
    // The order of the two tests matters: the item lists are walked only once the worker has
    // finished, never while the scan may still be filling them.
    while (!worker->isFinished() || !iconsIn(engine)) {
        QCoreApplication::processEvents();
        // The pause limits the processor time that polling adds to the engine's figure, at the
        // price of noticing the end up to about 5 ms late.
        QThread::msleep(5);
    }
    const double engineMs = double(timer.nsecsElapsed()) / 1e6;
    // Includes this thread's polling and event loop.
    const double engineCpu = cpuMs(RUSAGE_SELF) - engineCpuBefore;
    const double scanMs = double(scanNs.load()) / 1e6;
    // A QThread must not be destroyed while it runs, so the wait precedes the delete.
    worker->wait();
    delete worker;
    double shellCpu = 0;
    const double shellMs = timeShell(shell, &shellCpu);

    // What the rows give: every cookie domain distinct and none kept, one
    // visit per Chrome url and per Firefox place, one per Safari entry.
    const int cookies = int(20000 * scale);
    // At 50 percent this asks for 10,000 cookies per browser and 50,000 Chrome pages, while the
    // single top site stays 1 at any scale.
    const QList<QPair<QString, int>> expected{{QStringLiteral("Safari Cookie"), cookies}, {QStringLiteral("Chrom Cookie"), cookies},
        {QStringLiteral("Firefox Cookie"), cookies}, {QStringLiteral("Chrom History"), int(100000 * scale)},
        {QStringLiteral("Firefox History"), int(100000 * scale)}, {QStringLiteral("Safari History"), int(20000 * scale)},
        {QStringLiteral("Chrom Topsite"), 1}, {QStringLiteral("Chrom Cache"), int(20000 * scale)}};
    // Starting from the scan's own result makes a failed scan fail the bench even if the counts
    // match. The loop goes on after a mismatch so that each differing module is printed.
    bool agree = scanned;
    for (const auto &module : expected) {
        const int leaves = engine.dataCountWithoutCheck(module.first);
        if (leaves != module.second) {
            std::printf("%s: %d items, rows give %d\n", qPrintable(module.first), leaves, module.second);
            agree = false;
        }
    }
    std::printf("engine scan without waiting for icons: %.0f ms\n", scanMs);
    std::printf("CPU time (all threads): engine %.0f ms, sqlite3 shell %.0f ms, ratio %.2f\n", engineCpu, shellCpu, engineCpu / shellCpu);
    std::printf("engine scan with icons: %.0f ms\nsqlite3 shell, same selects: %.0f ms\nratio engine / shell: %.2f (goal <= 2)\n%s\n",
        engineMs, shellMs, engineMs / shellMs, agree ? "item counts agree with the rows" : "ITEM COUNTS DIFFER");
    // The exit code is 0 for matching counts, 1 for a failed scan or a difference, and 2 when the
    // setup failed. The ratio goal is only printed.
    return agree ? 0 : 1;
}
