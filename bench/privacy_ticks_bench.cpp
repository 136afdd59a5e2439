// Ticks in a privacy list of a million history visits, all of one day, made
// in memory:
//
//   engine: a visit's tick with the counts and box states read back, the
//           engine's kept counts against the peer, a full recount of every
//           row after each tick (what each click cost before), printing the
//           time per tick, the ratio, and whether both agree after each tick;
//   screen: the history list offscreen, the day opened, a visit's box, the
//           day's box and the check-all box clicked, each to its repaint;
//           the progress page's steps at the scan's end and the clean's
//           start (its rows and the clean lines made), each to its repaint.
//
//   QT_QPA_PLATFORM=offscreen privacy_ticks_bench [visits]
//
// Ends with one line per check and "privacy ticks: N of M checks met"; the
// exit status is 0 only when all are met. Run by hand, never in CI.

#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

#include "browser/BroswerManager.h"
#include "browser/PrivacyCheckTally.h"
#include "browser/ui/BrowserDetailFileViewController.h"
#include "browser/ui/BrowserScanProgressViewController.h"
#include "browser/ui/PrivacyItemModel.h"
#include "public/ui/ImageButton.h"
#include "support/BenchHome.h"
#include "support/BenchTimer.h"

namespace {

struct Check
{
    QString name;
    double ms;
    double goal;
};

QList<Check> g_checks;

void record(const char *name, double ms, double goal)
{
    g_checks.append({QString::fromLatin1(name), ms, goal});
    std::printf("%s: %.2f ms\n", name, ms);
    std::fflush(stdout);
}

ScaneOuputObjectPtr makeDay(int visits, ScaneOuputObjectList &all)
{
    all.reserve(visits);
    for (int i = 0; i < visits; ++i) {
        auto visit = ScaneOuputObject::create();
        visit->setName(QStringLiteral("page %1").arg(i));
        visit->setCountryName(QStringLiteral("Chrome"));
        visit->setPlace_id(i + 1);
        visit->setLastTime(13000000000000000LL + i);
        visit->setIsCheck(i % 3 == 0);
        all.append(visit);
    }
    auto day = ScaneOuputObject::create();
    day->setName(QStringLiteral("2026-12-17"));
    day->setDateStr(QStringLiteral("2026-12-17"));
    day->setSubObjects(all);
    return day;
}

// Milliseconds of the action and the events and paints it leads to.
double timed(const std::function<void()> &action)
{
    const BenchTimer timer;
    action();
    QApplication::processEvents();
    return timer.ms();
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome bench(QStringLiteral("moravel-ticks-bench"));
    if (!bench.isValid())
        return 2;
    QApplication app(argc, argv);
    const int visits = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const QString key = QStringLiteral("Chrom History");

    ScaneOuputObjectList all;
    const BenchTimer made;
    const ScaneOuputObjectPtr day = makeDay(visits, all);
    std::printf("one day of %d visits made in %.1f s\n", visits, made.seconds());
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    const BenchTimer stored;
    engine.storeModule(key, {day});
    std::printf("stored and counted in %.0f ms (on the scan's worker in the application)\n", stored.ms());

    // ---- Engine: kept counts against a full recount per tick ----
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, visits - 1);
    constexpr int kTicks = 2000;
    constexpr int kPeerTicks = 50;
    bool agree = true;
    double keptMs = 0;
    for (int tick = 0; tick < kTicks; ++tick) {
        const ScaneOuputObjectPtr &visit = all.at(pick(random));
        const BenchTimer timer;
        engine.setItemCheck({day.get()}, visit, !visit->isCheck());
        const int checked = engine.dataCount(key);
        const int status = engine.checkStatusOf(*day);
        keptMs += timer.ms();
        // Compared now and then: each comparison is a full walk.
        if (tick % 100 == 0) {
            const PrivacyCheckTally::Counts walked = PrivacyCheckTally::walk(all);
            agree = agree && walked.checked == checked && walked.status() == status && engine.dataCountWithoutCheck(key) == visits;
        }
    }
    double peerMs = 0;
    for (int tick = 0; tick < kPeerTicks; ++tick) {
        const ScaneOuputObjectPtr &visit = all.at(pick(random));
        const BenchTimer timer;
        visit->setIsCheck(!visit->isCheck());
        const PrivacyCheckTally::Counts walked = PrivacyCheckTally::walk(all);
        peerMs += timer.ms();
        // The peer's flip goes through the engine too, so both stay on the same data.
        visit->setIsCheck(!visit->isCheck());
        engine.setItemCheck({day.get()}, visit, !visit->isCheck());
        agree = agree && walked.checked == engine.dataCount(key) && walked.status() == engine.checkStatusOf(*day);
    }
    const double kept = keptMs / kTicks;
    const double peer = peerMs / kPeerTicks;
    std::printf("a visit's tick: kept counts %.4f ms, full recount (peer) %.2f ms, ratio kept / recount %.5f; %s\n", kept, peer,
        kept / peer, agree ? "both agree" : "THEY DIFFER");
    record("engine tick of a visit", kept, 1);

    // ---- Screen: the progress page at the scan's end and the clean's start ----
    BrowserScanProgressViewController progress;
    progress.resize(620, 520);
    progress.show();
    progress.startScan();
    QApplication::processEvents();
    record("scan's end (rows and totals)", timed([&progress] {
        for (int module = 0; module < BroswerManager::kModuleCount; ++module)
            progress.updateModuleSize(module);
        progress.endScan(false);
    }),
        250);
    record("clean's start (clean lines)", timed([&progress, &engine] {
        engine.createCleanData();
        const int total = engine.cookieCount() + engine.historyCount() + engine.topsiteCount() + engine.cacheCount() + engine.sessionCount()
            + engine.riskyCookieCount();
        progress.startClean();
        if (total < 0 || engine.cleanData().isEmpty())
            std::printf("no clean line was made\n");
    }),
        250);

    // ---- Screen: the history list offscreen ----
    BrowserDetailFileViewController pane;
    pane.setModule(QStringLiteral("History"));
    pane.resize(620, 520);
    pane.show();
    QApplication::processEvents();
    record("list shown (one reset)", timed([&pane] { pane.enter(); }), 250);
    PrivacyItemModel *model = pane.outlineModel();
    const QModelIndex browser = model->index(0, 0);
    const QModelIndex dayRow = model->index(0, 0, browser);
    record("day opened", timed([&pane, &dayRow] { pane.outlineView()->expand(dayRow); }), 250);
    const QModelIndex visitRow = model->index(5, 0, dayRow);
    const auto tick
        = [model](const QModelIndex &row) { return timed([model, row] { model->setData(row, int(Qt::Checked), Qt::CheckStateRole); }); };
    record("a visit's box", tick(visitRow), 33);
    record("the day's box", tick(dayRow), 100);
    record("the day's box again", tick(dayRow), 100);
    record("check all", timed([&pane] { pane.allCheckButton()->click(); }), 100);
    const PrivacyCheckTally::Counts walked = PrivacyCheckTally::walk(all);
    const bool screenAgrees = walked.checked == engine.dataCount(key) && engine.checkStatusOf(*day) == walked.status()
        && PrivacyItemModel::stateOf(*day) == Qt::Checked && pane.shownButton() == 2;
    std::printf("after the screen's ticks the counts %s a full recount\n", screenAgrees ? "agree with" : "DIFFER FROM");

    int met = 0;
    for (const Check &check : std::as_const(g_checks)) {
        const bool ok = check.ms <= check.goal;
        std::printf("check %s: %.2f ms (goal at most %.0f ms) %s\n", qPrintable(check.name), check.ms, check.goal, ok ? "ok" : "SHORT");
        met += ok ? 1 : 0;
    }
    std::printf("privacy ticks: %d of %lld checks met\n", met, static_cast<long long>(g_checks.size()));
    std::fflush(stdout);
    return met == g_checks.size() && agree && screenAgrees ? 0 : 1;
}
