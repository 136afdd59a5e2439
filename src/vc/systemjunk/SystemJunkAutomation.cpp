/*
 * Runs one scan and one clean of the system junk screen when the environment asks for it, then
 * ends the application. installFromEnvironment() checks the request and the home folder and queues
 * run(). From there notifications drive the work: the end of the scan triggers the clean, and the
 * end of the clean prints the totals and exits. The counts found by the scan are kept in members
 * until that last step.
 */
#include "vc/systemjunk/SystemJunkAutomation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "ScanCode/CleanReport.h"
#include "ScanCode/KypCleanManager.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/RealHome.h"
#include "public/HomeFolderGrant.h"
#include "vc/AppDelegate.h"
#include "vc/systemjunk/SystemClearViewController.h"

bool SystemJunkAutomation::installFromEnvironment(AppDelegate &delegate)
{
    if (qEnvironmentVariable(variable) != QLatin1String(scanAndCleanAll))
        return false;
    if (!isDisposableHome(qEnvironmentVariable("MORAVEL_HOME"), QDir::tempPath())) {
        ConsoleLog::log(QStringLiteral("automation refused: MORAVEL_HOME must name a folder inside the temporary folder"));
        return false;
    }
    // The grant a person gives once; the start-up then finds it.
    if (HomeFolderGrant::storeBookmark(RealHome::path()).isEmpty())
        ConsoleLog::log(QStringLiteral("automation: the home folder could not be granted"));
    // The delegate becomes its parent and so deletes it.
    auto *automation = new SystemJunkAutomation(delegate);
    // Queued behind the start-up, which is queued first.
    QTimer::singleShot(0, automation, [automation] { automation->run(); });
    return true;
}

// Links are resolved on both sides first, so a link inside the temporary folder is judged by where
// it leads.
bool SystemJunkAutomation::isDisposableHome(const QString &home, const QString &temporaryFolder)
{
    if (home.isEmpty() || temporaryFolder.isEmpty())
        return false;
    const QString canonicalHome = QFileInfo(home).canonicalFilePath();
    const QString canonicalTemp = QFileInfo(temporaryFolder).canonicalFilePath();
    // A path that does not exist has an empty canonical form, so the home must have been created
    // beforehand.
    if (canonicalHome.isEmpty() || canonicalTemp.isEmpty() || canonicalTemp == QLatin1String("/"))
        return false;
    // The added slash makes the match end at a folder name: under /tmp, /tmp/home passes, while
    // /tmp itself and /tmpother do not.
    return canonicalHome.startsWith(canonicalTemp + QLatin1Char('/'));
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
        // Exit code 2 marks a run that could not start, 0 one whose clean has ended.
        QCoreApplication::exit(2);
        return;
    }
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Both observers are in place before onScan(), so neither notification can come too early to
    // be heard.
    center.addObserver(this, QStringLiteral("systemScanFinishNotfication"), [this, screen](const Notification &) {
        KypCleanManager *engine = KypCleanManager::shareKypCLean();
        // Taken now, before the clean removes anything, for the line printed at the end.
        m_foundCount = engine->totleIssueNoCheckAllModule();
        m_foundSize = engine->totleSizeWithoutCheckAllModule();
        // The page finishes its end of scan first; then its remove button.
        Dispatch::mainAsync([screen] { screen->onClear(true); });
    });
    center.addObserver(this, QStringLiteral("cleanFinishNotification"), [this](const Notification &note) {
        const CleanReport report = note.object.toMap().value(QStringLiteral("result")).value<CleanReport>();
        std::printf("moravel automation: found %lld items (%lld bytes), removed %lld items (%lld bytes), %lld not removed\n",
            static_cast<long long>(m_foundCount), static_cast<long long>(m_foundSize), static_cast<long long>(report.removeCount()),
            static_cast<long long>(report.removeSize()), static_cast<long long>(report.canotRemove().size()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    screen->onScan();
}
