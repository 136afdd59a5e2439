#pragma once

#include <QVariant>

#include "Adware/Adware.h"
#include "uninstaller/ui/UninstallerReportViewController.h"

class AdwareScanner;

// The removal report's lists in adware mode: one cleaning row per group with
// checked findings, and the findings the removal left behind.
class AdwareReportSource : public UninstallerReportViewController::Source
{
public:
    explicit AdwareReportSource(AdwareScanner *engine);

    // A finding as the removal reports it gone, and as its group's row
    // looks for it: a group is listed as removed only when one went.
    static QVariant removedToken(const AdwarePtr &finding);

    QList<UninstallerReportViewController::CleaningRow> cleanData() const override;
    QList<UninstallerReportViewController::LeftRow> cannotObjs() const override;
    void updateCannotObj() override;

private:
    AdwareScanner *m_engine;
};
