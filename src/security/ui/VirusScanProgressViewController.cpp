#include "security/ui/VirusScanProgressViewController.h"

#include <QLabel>

#include "platform/NotificationCenter.h"
#include "toolscreen/SecurityStyle.h"
#include "toolscreen/ToolScreenStyle.h"

VirusScanProgressViewController::VirusScanProgressViewController(QWidget *parent)
    : VirusProgressViewController(parent)
{
    setObjectName(QStringLiteral("VirusScanProgressViewController"));
    pathLabel()->setText(SecurityStyle::localized("Initialize viruses engine..."));
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("VirPathUpdate"), [this](const Notification &note) {
        // Long paths are cut in the middle; the tool tip keeps the whole path.
        ToolScreenStyle::elideOnResize(pathLabel(), note.object.toString());
    });
    center.addObserver(this, QStringLiteral("VirScanFInish"), [this](const Notification &) { setFinish(true); });
}

void VirusScanProgressViewController::updateData()
{
    VirusProgressViewController::updateData();
    pathLabel()->setText(QString());
    pathLabel()->setToolTip(QString());
}
