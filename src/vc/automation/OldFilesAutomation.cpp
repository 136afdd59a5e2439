/*
 * Drives the large and old page from scan to removal without a person. Once the run is claimed,
 * the settings are written and run() is queued; it registers the followers and starts the scan.
 * The end of the scan leads to removeOld(), which replaces the checks and starts the page's clean,
 * and the clean's own notice prints the total and quits.
 */
#include "vc/automation/OldFilesAutomation.h"

#include <QDateTime>

#include "large-old/OldFileScan.h"
#include "large-old/ui/OldViewController.h"
#include "platform/UserDefaults.h"
#include "shell/ToolCatalog.h"
#include "vc/AppDelegate.h"

bool OldFilesAutomation::installFromEnvironment(AppDelegate &delegate)
{
    if (!claim(trashOld))
        return false;
    // No sheet stands between the scan and the removal.
    UserDefaults::standard().setBool(QStringLiteral("OldWarningHidden"), true);
    UserDefaults::standard().setBool(OldFileScan::kRemoveImmediateKey, false);
    (new OldFilesAutomation(delegate))->startSoon();
    return true;
}

OldFilesAutomation::OldFilesAutomation(AppDelegate &delegate)
    : ToolAutomation(delegate)
{ }

void OldFilesAutomation::run()
{
    auto *screen = qobject_cast<OldViewController *>(screenOrQuit(ToolCatalog::LargeAndOld, "large and old"));
    if (!screen)
        return;
    // Registered before the scan starts, so that its end cannot be missed.
    followScanAndClean([this] { removeOld(); }, QStringLiteral("moravel automation: removed %1 bytes"));
    screen->onScan();
}

void OldFilesAutomation::removeOld()
{
    auto *screen = qobject_cast<OldViewController *>(delegate().getVC(ToolCatalog::LargeAndOld));
    OldFileScan *engine = OldFileScan::shareOldFileScan();
    const QDateTime limit = QDateTime::currentDateTime().addDays(-180);
    qint64 checked = 0;
    for (const OldTypePtr &age : engine->data()) {
        for (const OldSizeFileInfoPtr &bucket : age->data()) {
            for (const CustomFileInfoPtr &file : bucket->files()) {
                // Sets the check both ways, so earlier checks do not survive. The comparison is
                // strict: a file dated 200 days ago is checked, one dated 100 days ago is
                // unchecked.
                file->setIsCheck(file->lastDate() < limit);
                checked += file->isCheck() ? 1 : 0;
            }
        }
    }
    say(QStringLiteral("moravel automation: old files found %1 (%2 bytes), checked %3")
            .arg(engine->allCount())
            .arg(engine->allSize())
            .arg(checked));
    screen->enterDetailViewForScan();
    screen->onCleanOnDetail();
}
