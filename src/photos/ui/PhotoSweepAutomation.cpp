/*
 * Drives the similar photos screen without a user: scan, select, remove, print the totals and
 * exit. installFromEnvironment() decides whether that happens and queues run(), which starts the
 * scan and a timer; step() then polls the screen and moves m_stage from 0 (scanning) to 1
 * (removing) to 2 (done). Exit code 0 means the removal ended, 2 that the screen was not found.
 */
#include "photos/ui/PhotoSweepAutomation.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "photos/ImageArray.h"
#include "photos/SweepCommonFunction.h"
#include "photos/SweepImageScanner.h"
#include "photos/ui/PhotoSweepVC.h"
#include "platform/ConsoleLog.h"
#include "platform/RealHome.h"
#include "platform/UserDefaults.h"
#include "public/HomeFolderGrant.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/ToolCatalog.h"
#include "vc/AppDelegate.h"
#include "vc/systemjunk/SystemJunkAutomation.h"

bool PhotoSweepAutomation::installFromEnvironment(AppDelegate &delegate)
{
    if (qEnvironmentVariable(SystemJunkAutomation::variable) != QLatin1String(trashCopies))
        return false;
    // Checked before the grant is stored or a setting written, so a refused run leaves both as
    // they were.
    if (!SystemJunkAutomation::isDisposableHome(qEnvironmentVariable("MORAVEL_HOME"), QDir::tempPath())) {
        ConsoleLog::log(QStringLiteral("automation refused: MORAVEL_HOME must name a folder inside the temporary folder"));
        return false;
    }
    if (HomeFolderGrant::storeBookmark(RealHome::path()).isEmpty())
        ConsoleLog::log(QStringLiteral("automation: the home folder could not be granted"));
    // No sheet stands between the scan and the removal.
    UserDefaults::standard().setBool(QStringLiteral("SweepWarningHidden"), true);
    UserDefaults::standard().setBool(SweepCommonFunction::kRemoveImmediateKey, false);
    auto *automation = new PhotoSweepAutomation(delegate);
    // Waits for the event loop, since exit() has no effect before it runs. The delegate owns the
    // object, and the queued call is dropped with it.
    QTimer::singleShot(0, automation, [automation] { automation->run(); });
    return true;
}

PhotoSweepAutomation::PhotoSweepAutomation(AppDelegate &delegate)
    : QObject(&delegate)
    , m_delegate(delegate)
{ }

void PhotoSweepAutomation::run()
{
    // The cast gives null both for a missing screen and for one of another class.
    m_screen = qobject_cast<PhotoSweepVC *>(m_delegate.getVC(ToolCatalog::SimilarPhotos));
    if (!m_screen) {
        std::fprintf(stderr, "moravel automation: the similar photos screen is not there\n");
        QCoreApplication::exit(2);
        return;
    }
    m_screen->view()->resize(900, 600);
    m_screen->onScan();
    // The page's own states tell when each step is over.
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &PhotoSweepAutomation::step);
    m_timer->start();
}

void PhotoSweepAutomation::step()
{
    SweepImageScanner *engine = SweepImageScanner::shareInstance();
    if (m_stage == 0) {
        if (m_screen->isDoing())
            return;
        // Advanced before the calls below, so a tick delivered while they run cannot start this
        // stage again.
        m_stage = 1;
        m_screen->enterDetailViewForScan();
        m_screen->onAutoSelect();
        qint64 photos = 0;
        const ImageArrayList groups = engine->imageArrays();
        for (const ImageArrayPtr &group : groups) {
            group->setSelectWithType(ImageArray::kSelectAuto);
            photos += group->count();
        }
        // Read after the loop has set the checks of each group, so it reflects the final
        // selection.
        m_screen->allHasCheck(engine->selectCount() > 0);
        std::printf("moravel automation: similar groups %lld photos %lld, checked %lld\n", static_cast<long long>(groups.size()),
            static_cast<long long>(photos), static_cast<long long>(engine->selectCount()));
        std::fflush(stdout);
        m_screen->onCleanOnDetail();
        return;
    }
    // The window may never be shown here, so the page's state speaks, not its views.
    if (m_stage == 1 && m_screen->cleanResult() && !m_screen->isDoing()) {
        m_stage = 2;
        // Stopped first, since exit() only asks the loop to end.
        m_timer->stop();
        const CleanResultPtr result = m_screen->cleanResult();
        std::printf("moravel automation: removed %lld bytes\n", static_cast<long long>(result ? result->totleSize() : 0));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
}
