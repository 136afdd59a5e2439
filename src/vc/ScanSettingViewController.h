#pragma once

#include "toolscreen/ScanSwitchesPage.h"

// The "System Junks" page of the settings window: one check box per scanned
// junk category, stored under the category's name in the interface language.
// The last category switched on stays on, and a sheet says why.
class ScanSettingViewController : public ScanSwitchesPage
{
    Q_OBJECT

public:
    static constexpr int rowCount = 8;

    explicit ScanSettingViewController(QWidget *parent = nullptr);

    // The category keys of the current interface language.
    static QStringList categoryKeys();
};
