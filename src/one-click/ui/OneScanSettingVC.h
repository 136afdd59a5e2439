#pragma once

#include <QList>
#include <QWidget>
#include <memory>

class IndexButton;
class QLabel;
class QPushButton;
class ScanSwitches;
class SettingsRowList;

// The "Onekey Scan" page of the settings window: one row per module of the
// one-click scan with a check box that writes the module's switch at once.
// The last module that is on stays on, and a sheet says why.
class OneScanSettingVC : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowCount = 5;

    explicit OneScanSettingVC(QWidget *parent = nullptr);
    ~OneScanSettingVC() override;

    // Localised name, image names and switch key of a row; empty outside 0-4.
    static QString nameWithIndex(int row);
    static QString imageWithRow(int row);
    static QString lightImageWithRow(int row);
    static QString keyWithIndex(int row);

    void onCheck(IndexButton *box);
    void onSelectAll();
    // A warning sheet on the window with one "Cancel" button.
    void showAlert(const QString &message, const QString &title);
    // Reads every switch again and redraws the selection marks.
    void reloadData();

    QLabel *titleText() const { return m_titleText; }
    QLabel *destText() const { return m_destText; }
    QPushButton *selectAllButton() const { return m_selectAllButton; }
    SettingsRowList *tableView() const { return m_tableView; }
    IndexButton *checkBox(int row) const { return m_boxes.value(row); }
    QLabel *iconView(int row) const { return m_icons.value(row); }
    QLabel *nameView(int row) const { return m_names.value(row); }

private:
    std::unique_ptr<ScanSwitches> m_switches;
    QLabel *m_titleText = nullptr;
    QLabel *m_destText = nullptr;
    QPushButton *m_selectAllButton = nullptr;
    SettingsRowList *m_tableView = nullptr;
    QList<IndexButton *> m_boxes;
    QList<QLabel *> m_icons;
    QList<QLabel *> m_names;
};
