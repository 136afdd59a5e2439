#pragma once

#include <QList>

#include "toolscreen/ScanSwitchesPage.h"

class QLabel;

// The "Onekey Scan" page of the settings window: one row per module of the
// one-click scan with a check box that writes the module's switch at once.
// The last module that is on stays on, and a sheet says why.
class OneScanSettingVC : public ScanSwitchesPage
{
    Q_OBJECT

public:
    static constexpr int rowCount = 5;

    explicit OneScanSettingVC(QWidget *parent = nullptr);

    // Localised name, image names and switch key of a row; empty outside 0-4.
    static QString nameWithIndex(int row);
    static QString imageWithRow(int row);
    static QString lightImageWithRow(int row);
    static QString keyWithIndex(int row);

    // Reads every switch again and redraws the selection marks.
    void reloadData() override;

    QLabel *titleText() const { return m_titleText; }
    QLabel *destText() const { return m_detailText; }
    QLabel *iconView(int row) const { return m_icons.value(row); }
    QLabel *nameView(int row) const { return m_names.value(row); }

private:
    QList<QLabel *> m_icons;
    QList<QLabel *> m_names;
};
