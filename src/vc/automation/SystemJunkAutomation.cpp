/*
 * Runs one system junk scan and clean through the page and prints the outcome as a single line. It
 * is not a ToolAutomation but borrows that class's claim and its test of the home folder. Control
 * passes by notices: the end of the scan stores the found totals and queues the removal, and the
 * end of the clean prints them beside the report and quits.
 */
#include "vc/automation/SystemJunkAutomation.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "ScanCode/CleanReport.h"
#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "vc/AppDelegate.h"
#include "vc/automation/ToolAutomation.h"

bool SystemJunkAutomation::installFromEnvironment(AppDelegate &delegate)
{
    if (!ToolAutomation::claim(scanAndCleanAll))
        return false;
    // The delegate is the parent and so owns the object; nothing here has to delete it.
    auto *automation = new SystemJunkAutomation(delegate);
    // Queued behind the start-up, which is queued first.
    QTimer::singleShot(0, automation, [automation] { automation->run(); });
    return true;
}

bool SystemJunkAutomation::isDisposableHome(const QString &home, const QString &temporaryFolder)
{
    return ToolAutomation::isDisposableHome(home, temporaryFolder);
}

SystemJunkAutomation::SystemJunkAutomation(AppDelegate &delegate)
    : QObject(&delegate)
    , m_delegate(delegate)
{ }

void SystemJunkAutomation::run()
{
    auto *screen = qobject_cast<SystemClearViewController *>(m_delegate.getVC(0));
    if (!screen) {
        std::fprintf(stderr, "moravel automation: the system junk screen is not there\n");
        // Exit code 2 tells a missing screen from a finished run, which exits with 0.
        QCoreApplication::exit(2);
        return;
    }
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("systemScanFinishNotfication"), [this, screen](const Notification &) {
        KypCleanManager *engine = KypCleanManager::shareKypCLean();
        // Taken before the removal and kept in members, because the line that needs them is
        // printed only when the clean has ended.
        m_foundCount = engine->totleIssueNoCheckAllModule();
        m_foundSize = engine->totleSizeWithoutCheckAllModule();
        // The page finishes its end of scan first; then its remove button.
        Dispatch::mainAsync([screen] { screen->onClear(true); });
    });
    center.addObserver(this, QStringLiteral("cleanFinishNotification"), [this](const Notification &note) {
        // The notice carries a map with the report under "result". If the key is absent, value()
        // yields a default-constructed report.
        const CleanReport report = note.object.toMap().value(QStringLiteral("result")).value<CleanReport>();
        std::printf("moravel automation: found %lld items (%lld bytes), removed %lld items (%lld bytes), %lld not removed\n",
            static_cast<long long>(m_foundCount), static_cast<long long>(m_foundSize), static_cast<long long>(report.removeCount()),
            static_cast<long long>(report.removeSize()), static_cast<long long>(report.canotRemove().size()));
        // Output to a pipe is buffered in blocks, so the flush hands the line to the reader at
        // once.
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    screen->onScan();
}
