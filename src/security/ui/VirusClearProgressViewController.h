#pragma once

#include "security/ui/VirusProgressViewController.h"

// The removal's progress pane: turns done on "VirClearFInish"; the screen
// fills and shows its result line.
class VirusClearProgressViewController : public VirusProgressViewController
{
    Q_OBJECT
public:
    explicit VirusClearProgressViewController(QWidget *parent = nullptr);

    QLabel *reportResult() const { return line(); }
};
