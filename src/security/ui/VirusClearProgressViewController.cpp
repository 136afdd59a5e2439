#include "security/ui/VirusClearProgressViewController.h"

#include "platform/NotificationCenter.h"

VirusClearProgressViewController::VirusClearProgressViewController(QWidget *parent)
    : VirusProgressViewController(parent)
{
    setObjectName(QStringLiteral("VirusClearProgressViewController"));
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("VirClearFInish"), [this](const Notification &) { setFinish(true); });
}
