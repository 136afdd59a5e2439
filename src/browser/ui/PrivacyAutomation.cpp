/*
 * Drives the privacy screen without a user: it scans, checks chosen items, cleans, prints the
 * counts and ends the process with an exit code. installFromEnvironment() decides whether this
 * happens at all and queues run(). From there notifications carry the control: the end of the scan
 * leads to cleanChosen(), and the end of the clean prints the result and exits with 0.
 */
#include "browser/ui/PrivacyAutomation.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "browser/BroswerManager.h"
#include "browser/BrowserProcesses.h"
#include "browser/ui/BrowserViewController.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/RealHome.h"
#include "public/HomeFolderGrant.h"
#include "shell/ToolCatalog.h"
#include "vc/AppDelegate.h"
#include "vc/systemjunk/SystemJunkAutomation.h"

// Returns true only when a run has been queued. The tests come before any change, so a refused
// start leaves the grant and the process source as they were.
bool PrivacyAutomation::installFromEnvironment(AppDelegate &delegate)
{
    if (qEnvironmentVariable(SystemJunkAutomation::variable) != QLatin1String(privacyClean))
        return false;
    // The run removes data for real, so it is held to a home inside the temporary folder.
    if (!SystemJunkAutomation::isDisposableHome(qEnvironmentVariable("MORAVEL_HOME"), QDir::tempPath())) {
        ConsoleLog::log(QStringLiteral("automation refused: MORAVEL_HOME must name a folder inside the temporary folder"));
        return false;
    }
    // A failed grant is logged but does not stop the run.
    if (HomeFolderGrant::storeBookmark(RealHome::path()).isEmpty())
        ConsoleLog::log(QStringLiteral("automation: the home folder could not be granted"));
    // No sheet of running browsers stands between the click and the scan.
    BrowserProcesses::setSource([] { return QList<RunningApplication>(); });
    // The delegate is the parent and so deletes the object; the zero timer, bound to it, will not
    // fire after that.
    auto *automation = new PrivacyAutomation(delegate);
    // Waits for the event loop, because QCoreApplication::exit() in run() has no effect before the
    // loop has started.
    QTimer::singleShot(0, automation, [automation] { automation->run(); });
    return true;
}

PrivacyAutomation::PrivacyAutomation(AppDelegate &delegate)
    : QObject(&delegate)
    , m_delegate(delegate)
{ }

void PrivacyAutomation::run()
{
    auto *screen = qobject_cast<BrowserViewController *>(m_delegate.getVC(ToolCatalog::Privacy));
    if (!screen) {
        std::fprintf(stderr, "moravel automation: the privacy screen is not there\n");
        QCoreApplication::exit(2);
        return;
    }
    screen->view();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Both observers are in place before onScan(), so even a scan that ends at once is noticed.
    // Cleaning is handed to the main queue instead of starting inside the notification.
    center.addObserver(
        this, QStringLiteral("Scan_finish_forOne"), [this](const Notification &) { Dispatch::mainAsync([this] { cleanChosen(); }); });
    center.addObserver(this, QStringLiteral("cleanFinishNotification"), [](const Notification &note) {
        std::printf("moravel automation: privacy removed %lld\n",
            static_cast<long long>(note.object.toMap().value(QStringLiteral("result")).toLongLong()));
        // Flushed so that the line is out before the process ends, also when the output is a pipe.
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    screen->onScan();
}

void PrivacyAutomation::cleanChosen()
{
    auto *screen = qobject_cast<BrowserViewController *>(m_delegate.getVC(ToolCatalog::Privacy));
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    const QString domain = qEnvironmentVariable("MORAVEL_AUTOMATION_COOKIE");
    // Comes first, so that it cannot undo the checks set below.
    engine.setBrowserCheck(0, false);
    for (const QString &key : {QStringLiteral("Safari History"), QStringLiteral("Chrom History"), QStringLiteral("Firefox History")})
        engine.setCheck(key, true);
    for (const QString &key : {QStringLiteral("Safari Cookie"), QStringLiteral("Chrom Cookie"), QStringLiteral("Firefox Cookie")}) {
        for (const ScaneOuputObjectPtr &item : engine.moduleData(key))
            item->setCheck(item->name() == domain);
    }
    // Printed before the clean, while the found items are still there to count.
    std::printf("moravel automation: privacy found %d, checked %d\n", engine.allDataCountWithNOCheck(), engine.allDataCount());
    std::fflush(stdout);
    screen->allHasCheck();
    screen->onClean(true);
}
