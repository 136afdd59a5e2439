#include "vc/automation/DuplicatesAutomation.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "duplicates/DuplicateFile.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "platform/RealHome.h"
#include "platform/UserDefaults.h"
#include "shell/ToolCatalog.h"
#include "vc/AppDelegate.h"

bool DuplicatesAutomation::installFromEnvironment(AppDelegate &delegate)
{
    if (!claim(trashCopies))
        return false;
    QStringList folders = qEnvironmentVariable(pathsVariable).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (folders.isEmpty())
        folders << RealHome::path();
    UserDefaults &defaults = UserDefaults::standard();
    // The page starts with these folders; no sheet stands between the scan and the removal.
    defaults.setValue(QStringLiteral("DuplicateSavePaths"), folders);
    defaults.setBool(QStringLiteral("DuplicateWarningHidden"), true);
    defaults.setBool(QStringLiteral("REMOVE_IMMEDIATE2"), false);
    (new DuplicatesAutomation(delegate))->startSoon();
    return true;
}

DuplicatesAutomation::DuplicatesAutomation(AppDelegate &delegate)
    : ToolAutomation(delegate)
{ }

void DuplicatesAutomation::run()
{
    m_screen = qobject_cast<DuplicateViewController *>(screenOrQuit(ToolCatalog::Duplicates, "duplicates"));
    if (!m_screen)
        return;
    m_screen->view()->resize(900, 600);
    m_screen->onScan();
    // The page's own states tell when each step is over.
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &DuplicatesAutomation::step);
    m_timer->start();
}

void DuplicatesAutomation::step()
{
    if (m_stage == 0) {
        if (m_screen->isDoing() || m_screen->isAniming())
            return;
        m_stage = 1;
        m_screen->enterDetailViewForScan();
        // The Select menu's Smart, over every group whatever kind is listed.
        for (const FileArrayPtr &group : DuplicateFile::shareDuplicateFile()->data())
            group->setSelectWithType(FileArray::Smart);
        m_screen->allHasCheck(DuplicateFile::shareDuplicateFile()->allFileCountWithCheck() > 0);
        m_screen->onCleanOnDetail();
        return;
    }
    // The window may never be shown here, so the cleaning list may never end:
    // the removal's own result is the answer.
    if (m_stage == 1 && m_screen->cleanResult()) {
        m_stage = 2;
        m_timer->stop();
        const CleanResultPtr result = m_screen->cleanResult();
        say(QStringLiteral("moravel automation: duplicates removed %1 files (%2 bytes)").arg(result->fileCount()).arg(result->totleSize()));
        QCoreApplication::exit(0);
    }
}
