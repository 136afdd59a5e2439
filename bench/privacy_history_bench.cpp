// Times the privacy scan of one heavy Chrome History against the sqlite3
// shell listing the same rows of the same store (the best of three runs
// each), prints the ratio engine / shell and the scan's peak memory, and checks that the scan lists as many
// pages as the shell counts. Installs the Debian package sqlite3 with
// apt-get when the shell is missing (and says so).
//
//   privacy_history_bench [pages]
//
// Default: 1,500,000 pages with a visit each, in current Chrome's schema,
// with addresses and titles of real lengths,
// built with the tests' fixture builder under a temporary home.

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "browser/BroswerManager.h"
#include "support/BenchHome.h"
#include "support/BenchMemory.h"
#include "support/BenchProgram.h"
#include "support/BenchTimer.h"
#include "support/BrowserFixtures.h"

namespace fx = BrowserFixtures;

namespace {

// Wall milliseconds of the shell listing what the scan reads, its rows
// written to /dev/null.
double timeShell(const QString &store)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    const BenchTimer timer;
    process.start(
        QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), store, QStringLiteral("select url, title, last_visit_time from urls;")});
    process.waitForFinished(-1);
    return timer.ms();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? std::atoi(argv[1]) : 1500000;
    const BenchHome home(QStringLiteral("moravel-history-bench"));
    if (!home.isValid())
        return 2;
    const BenchTimer build;
    if (!fx::writeHeavyChromeHistory(pages, true)) {
        std::printf("could not build the store\n");
        return 2;
    }
    const QString store = fx::chromeHistoryPath();
    std::printf("History of %d pages (%.0f MB) built in %.1f s\n", pages + 1, double(QFileInfo(store).size()) / 1e6, build.ms() / 1000);
    if (!BenchProgram::ensure(QStringLiteral("sqlite3"), QStringLiteral("sqlite3"))) {
        std::printf("no sqlite3 shell\n");
        return 2;
    }
    const BenchProgram::Run count
        = BenchProgram::run(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), store, QStringLiteral("select count(*) from urls;")});
    const int rows = count.output.trimmed().toInt();
    timeShell(store); // warms the page cache
    // The best of a few runs each: the machine's other work only slows a run down.
    constexpr int kRuns = 3;
    double shellMs = timeShell(store);
    for (int run = 1; run < kRuns; ++run)
        shellMs = std::min(shellMs, timeShell(store));

    BroswerManager &engine = BroswerManager::shareBroswerManager();
    BenchMemory::resetPeak();
    const qint64 before = BenchMemory::statusKb("VmRSS:");
    double engineMs = 0;
    bool scanned = false;
    for (int run = 0; run < kRuns; ++run) {
        engine.askScan();
        const BenchTimer scan;
        QThread *worker = QThread::create([&] { scanned = engine.scan(); });
        worker->start();
        while (!worker->isFinished()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        engineMs = run == 0 ? scan.ms() : std::min(engineMs, scan.ms());
        delete worker;
    }
    const qint64 peak = BenchMemory::statusKb("VmHWM:");
    const int listed = engine.dataCountWithoutCheck(QStringLiteral("Chrom History"));
    const bool agree = scanned && listed == rows && rows > 0;

    std::printf(
        "sqlite3 shell, the same rows: %.0f ms\nengine scan: %.0f ms\nratio engine / shell: %.2f\n", shellMs, engineMs, engineMs / shellMs);
    std::printf("engine memory: %lld MB before the scan, peak %lld MB\n", before / 1024, peak / 1024);
    std::printf("%s (engine %d pages, shell %d rows)\n", agree ? "page counts agree" : "PAGE COUNTS DIFFER", listed, rows);
    return agree ? 0 : 1;
}
