/*
 * Shares among the tool automations the gate that lets a run start, the console output and the
 * steps from scan to clean. A subclass calls claim() first, then startSoon(), which queues its
 * run(); that fetches the page with screenOrQuit() and may hand the rest to followScanAndClean().
 */
#include "vc/automation/ToolAutomation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QVariantMap>
#include <cstdio>

#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/RealHome.h"
#include "public/HomeFolderGrant.h"
#include "toolscreen/ToolBaseViewController.h"
#include "vc/AppDelegate.h"

// On a wrong name or a refused home it returns false before anything is granted. A failed grant is
// only logged, and the run still goes ahead.
bool ToolAutomation::claim(const char *name)
{
    if (qEnvironmentVariable(variable) != QLatin1String(name))
        return false;
    if (!isDisposableHome(qEnvironmentVariable("MORAVEL_HOME"), QDir::tempPath())) {
        ConsoleLog::log(QStringLiteral("automation refused: MORAVEL_HOME must name a folder inside the temporary folder"));
        return false;
    }
    // The grant a person gives once; the start-up then finds it.
    if (HomeFolderGrant::storeBookmark(RealHome::path()).isEmpty())
        ConsoleLog::log(QStringLiteral("automation: the home folder could not be granted"));
    return true;
}

bool ToolAutomation::isDisposableHome(const QString &home, const QString &temporaryFolder)
{
    if (home.isEmpty() || temporaryFolder.isEmpty())
        return false;
    const QString canonicalHome = QFileInfo(home).canonicalFilePath();
    const QString canonicalTemp = QFileInfo(temporaryFolder).canonicalFilePath();
    if (canonicalHome.isEmpty() || canonicalTemp.isEmpty() || canonicalTemp == QLatin1String("/"))
        return false;
    // Both paths are canonical, so a link inside the temporary folder is judged by its target. The
    // added slash demands a real subfolder: with /tmp, /tmp/run1 passes, while /tmp itself and
    // /tmp2/run1 do not. A temporary folder of "/" was refused above, as it would hold everything.
    return canonicalHome.startsWith(canonicalTemp + QLatin1Char('/'));
}

void ToolAutomation::say(const QString &line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

ToolAutomation::ToolAutomation(AppDelegate &delegate)
    : QObject(&delegate)
    , m_delegate(delegate)
{ }

void ToolAutomation::startSoon()
{
    QTimer::singleShot(0, this, [this] { run(); });
}

// After a null result the caller must return at once, since exit() only asks the event loop to
// end.
ToolBaseViewController *ToolAutomation::screenOrQuit(int toolId, const char *name)
{
    ToolBaseViewController *screen = m_delegate.getVC(toolId);
    if (!screen) {
        std::fprintf(stderr, "moravel automation: the %s screen is not there\n", name);
        QCoreApplication::exit(2);
        return nullptr;
    }
    screen->view();
    return screen;
}

// Call it before starting the scan. The text needs one %1, filled from the notice's "result" as a
// number, or 0 if it is missing.
void ToolAutomation::followScanAndClean(std::function<void()> afterScan, const QString &removedLine)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Queued rather than called directly, so the page can finish its own handling of the notice
    // first.
    center.addObserver(this, QStringLiteral("Scan_finish_forOne"),
        [this, afterScan = std::move(afterScan)](const Notification &) { Dispatch::mainAsync([this, afterScan] { afterScan(); }); });
    center.addObserver(this, QStringLiteral("cleanFinishNotification"), [removedLine](const Notification &note) {
        say(removedLine.arg(note.object.toMap().value(QStringLiteral("result")).toLongLong()));
        QCoreApplication::exit(0);
    });
}
