/*
 * Sets up the one-click page with everything around it recorded: shell callbacks write into calls,
 * notices into notifier.texts and two notifications into posted. Tests fill in engines, call
 * makePage(), then click through scan() and clean(), which wait for the end. The engine hooks
 * block a worker while the test thread keeps its event loop turning, so release, the flag between
 * the two, is atomic.
 */
#pragma once

#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

#include "one-click/RecordingEngines.h"
#include "one-click/ui/OneScanVC.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserNotifier.h"
#include "public/ui/ImageButton.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

// The one-click page on its own, sized like the main window's scan area,
// over engines that record their calls, a shell that records what it is
// told and no pauses. Tests click it as a person would.
class OneScanPageTest : public ::testing::Test
{
protected:
    struct ShellCalls
    {
        QList<bool> hasScan;
        QList<bool> canEnter;
        QList<std::pair<qint64, qint64>> rotations;
        QList<int> detailIds;
        int toolArea = 0;
    };

    class RecordingNotifier : public UserNotifier
    {
    public:
        void deliver(const QString &title, const QString &text) override { texts << title + QLatin1Char('|') + text; }
        QStringList texts;
    };

    void SetUp() override
    {
        // Registers a member of this fixture globally, so TearDown() has to take it out again
        // before the member goes.
        UserNotifier::setInstance(&notifier);
        NotificationCenter &center = NotificationCenter::defaultCenter();
        for (const char *name : {"One_scan_finish", "CleanDataFromOneScan"})
            center.addObserver(&observer, QString::fromLatin1(name), [this](const Notification &note) { posted << note.name; });
    }

    void TearDown() override
    {
        // Comes first: a test that failed during a hold leaves a worker looping on this flag, and
        // the steps below would wait for it in vain.
        release = true;
        page.reset();
        // The hooks and callbacks capture this fixture, so queued work gets up to ten seconds to
        // finish before the members they use are destroyed.
        Dispatch::globalQueue()->waitForDone(10000);
        NotificationCenter::defaultCenter().removeObserver(&observer);
        UserNotifier::setInstance(nullptr);
    }

    void makePage()
    {
        OneScanShell shell;
        shell.setHasScan = [this](bool on) { calls.hasScan << on; };
        shell.setCanEnterModule = [this](bool on) { calls.canEnter << on; };
        shell.stopRotateAnimi = [this](qint64 index, qint64 size) { calls.rotations << std::make_pair(index, size); };
        shell.toDetailViewWithId = [this](int id) { calls.detailIds << id; };
        shell.toDetailView = [this] { ++calls.toolArea; };
        // Reads the member at each call, so a test can change toolsBusy after the page is made.
        shell.toolsBusy = [this] { return toolsBusy; };
        page = std::make_unique<OneScanVC>(shell, engines);
        page->setDelay(OneScanDelay::instant());
        page->resize(880, 540);
        page->show();
        QCoreApplication::processEvents();
    }

    void scan()
    {
        click(page->scanButton());
        ASSERT_TRUE(waitFor([this] { return !page->isScanRunning() && page->resultView()->isVisible(); })) << "the scan never ended";
    }

    void clean()
    {
        click(page->cleanButton());
        ASSERT_TRUE(waitFor([this] { return !page->cleaning() && !page->cleanView()->isVisible(); })) << "the clean never ended";
    }

    // Holds the module's scan (or clean) until `release` is set.
    void holdScan(int module)
    {
        // Only the chosen module waits; others pass straight through. Each call replaces the
        // earlier hook, and release must be false beforehand for the hold to take effect.
        engines->onScan = [this, module](int running) {
            while (running == module && !release)
                QThread::msleep(5);
        };
    }
    void holdClean(int module)
    {
        engines->onClean = [this, module](int running) {
            while (running == module && !release)
                QThread::msleep(5);
        };
    }

    static void click(QWidget *control)
    {
        // These assertions leave click() alone, not the test that called it, so callers go on to
        // check the effect of the click themselves.
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isVisible()) << "a hidden control cannot be clicked";
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
        QCoreApplication::processEvents();
    }

    // Keeps processing events between checks, which lets the page react to its worker, and returns
    // false when the time runs out.
    static bool waitFor(const std::function<bool()> &condition, int ms = 15000) { return QTest::qWaitFor(condition, ms); }

    void saveScreenshot(const QString &name) const { Screenshot::save(page.get(), name); }

    std::shared_ptr<RecordingEngines> engines = std::make_shared<RecordingEngines>();
    std::unique_ptr<OneScanVC> page;
    ShellCalls calls;
    bool toolsBusy = false;
    RecordingNotifier notifier;
    // Has no behaviour of its own; it is the identity under which the observers are added and
    // later removed together.
    QObject observer;
    QStringList posted;
    std::atomic<bool> release{false};
};
