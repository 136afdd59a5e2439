/*
 * Runs the similar photos page through scan, selection and removal by polling its state. A timer
 * calls step(), and m_stage records what is awaited: 0 the end of the scan, 1 the result of the
 * clean, 2 nothing more. The checks live in the shared scanner, so the page is told about them
 * before its clean is started.
 */
#include "vc/automation/PhotoSweepAutomation.h"

#include <QCoreApplication>
#include <QTimer>

#include "photos/ImageArray.h"
#include "photos/SweepCommonFunction.h"
#include "photos/SweepImageScanner.h"
#include "photos/ui/PhotoSweepVC.h"
#include "platform/UserDefaults.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/ToolCatalog.h"
#include "vc/AppDelegate.h"

bool PhotoSweepAutomation::installFromEnvironment(AppDelegate &delegate)
{
    if (!claim(trashCopies))
        return false;
    // No sheet stands between the scan and the removal.
    UserDefaults::standard().setBool(QStringLiteral("SweepWarningHidden"), true);
    UserDefaults::standard().setBool(SweepCommonFunction::kRemoveImmediateKey, false);
    (new PhotoSweepAutomation(delegate))->startSoon();
    return true;
}

PhotoSweepAutomation::PhotoSweepAutomation(AppDelegate &delegate)
    : ToolAutomation(delegate)
{ }

void PhotoSweepAutomation::run()
{
    m_screen = qobject_cast<PhotoSweepVC *>(screenOrQuit(ToolCatalog::SimilarPhotos, "similar photos"));
    if (!m_screen)
        return;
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
        // The stage moves on before the page is called, so a timer tick that arrives during those
        // calls cannot start the selection a second time.
        m_stage = 1;
        m_screen->enterDetailViewForScan();
        m_screen->onAutoSelect();
        qint64 photos = 0;
        const ImageArrayList groups = engine->imageArrays();
        for (const ImageArrayPtr &group : groups) {
            group->setSelectWithType(ImageArray::kSelectAuto);
            // Counts every photo in the groups, checked or not: groups of 3 and 2 photos give 5.
            photos += group->count();
        }
        // Has to follow the loop, since the count it passes on comes from the checks just set.
        m_screen->allHasCheck(engine->selectCount() > 0);
        say(QStringLiteral("moravel automation: similar groups %1 photos %2, checked %3")
                .arg(groups.size())
                .arg(photos)
                .arg(engine->selectCount()));
        m_screen->onCleanOnDetail();
        return;
    }
    // The window may never be shown here, so the page's state speaks, not its views.
    if (m_stage == 1 && m_screen->cleanResult() && !m_screen->isDoing()) {
        // Stopping the timer and leaving stage 1 keep the result from being printed twice, as
        // exit() only asks the event loop to end and returns here.
        m_stage = 2;
        m_timer->stop();
        const CleanResultPtr result = m_screen->cleanResult();
        say(QStringLiteral("moravel automation: removed %1 bytes").arg(result ? result->totleSize() : 0));
        QCoreApplication::exit(0);
    }
}
