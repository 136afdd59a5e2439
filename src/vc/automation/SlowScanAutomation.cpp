/*
 * Slows the large and old scan down by pausing in a hook that the folder walk calls, and reports
 * when it begins and ends. The hook is installed for the whole life of the object, and run()
 * starts the scan only after listening for its end.
 */
#include "vc/automation/SlowScanAutomation.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

#include "large-old/ui/OldViewController.h"
#include "platform/JunkFolderWalk.h"
#include "platform/NotificationCenter.h"
#include "shell/ToolCatalog.h"

bool SlowScanAutomation::installFromEnvironment(AppDelegate &delegate)
{
    if (!claim(slowOldScan))
        return false;
    (new SlowScanAutomation(delegate))->startSoon();
    return true;
}

SlowScanAutomation::SlowScanAutomation(AppDelegate &delegate)
    : ToolAutomation(delegate)
{
    m_hook = [](const QString &folder) {
        static std::atomic<bool> announced{false};
        if (folder.isEmpty())
            return;
        // The atomic exchange lets one caller alone print the line, even when several threads list
        // folders at once.
        if (!announced.exchange(true))
            say(QStringLiteral("moravel automation: scanning"));
        // Fifty listings on one thread thus take at least 50 * 20 ms, one second.
        QThread::msleep(listingPauseMs);
    };
    JunkFolderWalk::setListedHook(&m_hook);
}

SlowScanAutomation::~SlowScanAutomation()
{
    // The walk holds a pointer to a member, so it must be cleared before that member is destroyed.
    JunkFolderWalk::setListedHook(nullptr);
}

void SlowScanAutomation::run()
{
    auto *screen = qobject_cast<OldViewController *>(screenOrQuit(ToolCatalog::LargeAndOld, "large and old"));
    if (!screen)
        return;
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("Scan_finish_forOne"), [](const Notification &) {
        say(QStringLiteral("moravel automation: scan ended"));
        QCoreApplication::exit(0);
    });
    screen->onScan();
}
