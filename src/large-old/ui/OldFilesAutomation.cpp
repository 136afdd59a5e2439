/*
 * Runs a whole scan and removal of old files without a user when an environment variable asks for
 * it. installFromEnvironment checks the home folder, sets the preferences and queues run() for the
 * event loop. run() first listens for the end of the scan and of the removal, then starts the
 * scan. removeOld() checks files by age and goes on through the same calls as the results page.
 * The process ends with code 0 after the removal, or 2 when the screen cannot be had.
 */
#include "large-old/ui/OldFilesAutomation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "large-old/OldFileScan.h"
#include "large-old/ui/OldViewController.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/RealHome.h"
#include "platform/UserDefaults.h"
#include "public/HomeFolderGrant.h"
#include "shell/ToolCatalog.h"
#include "vc/AppDelegate.h"
#include "vc/systemjunk/SystemJunkAutomation.h"

bool OldFilesAutomation::installFromEnvironment(AppDelegate &delegate)
{
    if (qEnvironmentVariable(SystemJunkAutomation::variable) != QLatin1String(trashOld))
        return false;
    // Refused before any preference is written, so a wrong home folder leaves nothing changed.
    if (!SystemJunkAutomation::isDisposableHome(qEnvironmentVariable("MORAVEL_HOME"), QDir::tempPath())) {
        ConsoleLog::log(QStringLiteral("automation refused: MORAVEL_HOME must name a folder inside the temporary folder"));
        return false;
    }
    if (HomeFolderGrant::storeBookmark(RealHome::path()).isEmpty())
        ConsoleLog::log(QStringLiteral("automation: the home folder could not be granted"));
    // No sheet stands between the scan and the removal.
    UserDefaults::standard().setBool(QStringLiteral("OldWarningHidden"), true);
    // Files go to the Trash, whatever mode was saved before.
    UserDefaults::standard().setBool(OldFileScan::kRemoveImmediateKey, false);
    // The delegate is its QObject parent and deletes it.
    auto *automation = new OldFilesAutomation(delegate);
    QTimer::singleShot(0, automation, [automation] { automation->run(); });
    return true;
}

OldFilesAutomation::OldFilesAutomation(AppDelegate &delegate)
    : QObject(&delegate)
    , m_delegate(delegate)
{ }

void OldFilesAutomation::run()
{
    auto *screen = qobject_cast<OldViewController *>(m_delegate.getVC(ToolCatalog::LargeAndOld));
    if (!screen) {
        std::fprintf(stderr, "moravel automation: the large and old screen is not there\n");
        QCoreApplication::exit(2);
        return;
    }
    // loadView makes the widgets and the folder list that onScan uses.
    screen->view();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Queued, so the screen's own scanFinished returns before the removal starts.
    center.addObserver(
        this, QStringLiteral("Scan_finish_forOne"), [this](const Notification &) { Dispatch::mainAsync([this] { removeOld(); }); });
    center.addObserver(this, QStringLiteral("cleanFinishNotification"), [](const Notification &note) {
        std::printf("moravel automation: removed %lld bytes\n",
            static_cast<long long>(note.object.toMap().value(QStringLiteral("result")).toLongLong()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    screen->onScan();
}

void OldFilesAutomation::removeOld()
{
    auto *screen = qobject_cast<OldViewController *>(m_delegate.getVC(ToolCatalog::LargeAndOld));
    OldFileScan *engine = OldFileScan::shareOldFileScan();
    const QDateTime limit = QDateTime::currentDateTime().addDays(-180);
    qint64 checked = 0;
    for (const OldTypePtr &age : engine->data()) {
        for (const OldSizeFileInfoPtr &bucket : age->data()) {
            for (const CustomFileInfoPtr &file : bucket->files()) {
                // Overwrites earlier checks both ways: a file last dated 181 days ago is checked,
                // one of 10 days is unchecked.
                file->setIsCheck(file->lastDate() < limit);
                checked += file->isCheck() ? 1 : 0;
            }
        }
    }
    std::printf("moravel automation: old files found %lld (%lld bytes), checked %lld\n", static_cast<long long>(engine->allCount()),
        static_cast<long long>(engine->allSize()), static_cast<long long>(checked));
    std::fflush(stdout);
    screen->enterDetailViewForScan();
    // With the warning hidden this goes straight to reallyClean.
    screen->onCleanOnDetail();
}
