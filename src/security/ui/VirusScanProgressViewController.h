#pragma once

#include "security/ui/VirusProgressViewController.h"

// The scan's progress pane: follows "VirPathUpdate" with the path being
// visited and turns done on "VirScanFInish".
class VirusScanProgressViewController : public VirusProgressViewController
{
    Q_OBJECT
public:
    explicit VirusScanProgressViewController(QWidget *parent = nullptr);

    // Blank until the first path of the new scan arrives.
    void updateData() override;
    QLabel *pathLabel() const { return line(); }
};
