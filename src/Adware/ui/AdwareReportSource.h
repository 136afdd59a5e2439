#pragma once

#include "uninstaller/ui/UninstallerReportViewController.h"

class AdwareScanner;

// The removal report's lists in adware mode: one cleaning row per group with
// checked findings, and the findings the removal left behind.
class AdwareReportSource : public UninstallerReportViewController::Source
{
public:
    explicit AdwareReportSource(AdwareScanner *engine);

    QList<UninstallerReportViewController::CleaningRow> cleanData() const override;
    QList<UninstallerReportViewController::LeftRow> cannotObjs() const override;
    void updateCannotObj() override;

private:
    AdwareScanner *m_engine;
};
