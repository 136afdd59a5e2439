/*
 * Scans on the privacy page, narrows the selection to histories and one cookie domain, and has the
 * page clean it. The selection is held by the shared BroswerManager, which cleanChosen() changes
 * after the scan and before the page is told to clean. The run ends on the clean's notice, or
 * directly from cleanChosen() when nothing is checked.
 */
#include "vc/automation/PrivacyAutomation.h"

#include <QCoreApplication>

#include "browser/BroswerManager.h"
#include "browser/ui/BrowserViewController.h"
#include "platform/BrowserProcesses.h"
#include "platform/NotificationCenter.h"
#include "shell/ToolCatalog.h"
#include "vc/AppDelegate.h"

bool PrivacyAutomation::installFromEnvironment(AppDelegate &delegate)
{
    if (!claim(privacyClean))
        return false;
    // No sheet of running browsers stands between the click and the scan.
    BrowserProcesses::setSource([] { return QList<RunningApplication>(); });
    (new PrivacyAutomation(delegate))->startSoon();
    return true;
}

PrivacyAutomation::PrivacyAutomation(AppDelegate &delegate)
    : ToolAutomation(delegate)
{ }

void PrivacyAutomation::run()
{
    auto *screen = qobject_cast<BrowserViewController *>(screenOrQuit(ToolCatalog::Privacy, "privacy"));
    if (!screen)
        return;
    // Each store the clean could not change, with why, before the count.
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("cleanFinishNotification"), [](const Notification &) {
        for (const BroswerManager::UnreadableStore &store : BroswerManager::shareBroswerManager().uncleanedStores())
            say(QStringLiteral("moravel automation: privacy not cleaned: %1 %2 (%3)")
                    .arg(store.browser, store.store, BroswerManager::cleanWhy(store.reason)));
    });
    // Added after the observer above, which also listens for the end of the clean, and before the
    // scan that sets both going.
    followScanAndClean([this] { cleanChosen(); }, QStringLiteral("moravel automation: privacy removed %1"));
    screen->onScan();
}

void PrivacyAutomation::cleanChosen()
{
    auto *screen = qobject_cast<BrowserViewController *>(delegate().getVC(ToolCatalog::Privacy));
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    const QString domain = qEnvironmentVariable("MORAVEL_AUTOMATION_COOKIE");
    // Checks are cleared before the wanted ones are set; placed after the loops, this call could
    // undo them.
    engine.setBrowserCheck(0, false);
    for (const QString &key : {QStringLiteral("Safari History"), QStringLiteral("Chrom History"), QStringLiteral("Firefox History")})
        engine.setCheck(key, true);
    for (const QString &key : {QStringLiteral("Safari Cookie"), QStringLiteral("Chrom Cookie"), QStringLiteral("Firefox Cookie")}) {
        for (const ScaneOuputObjectPtr &item : engine.moduleData(key))
            engine.setItemCheck({}, item, item->name() == domain);
    }
    say(QStringLiteral("moravel automation: privacy found %1, checked %2")
            .arg(engine.allDataCountWithNOCheck())
            .arg(engine.allDataCount()));
    screen->allHasCheck();
    // With nothing checked no clean starts, so no clean will finish the run.
    if (engine.allDataCount() < 1) {
        // Same wording as the line followScanAndClean() prints, so a reader of the output sees one
        // form in both cases.
        say(QStringLiteral("moravel automation: privacy removed 0"));
        QCoreApplication::exit(0);
        // exit() returns to its caller, so without this return the clean would still be started.
        return;
    }
    screen->onClean(true);
}
