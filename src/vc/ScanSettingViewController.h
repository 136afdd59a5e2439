#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class IndexButton;
class ScanSwitches;
class SettingsRowList;

// The "System Junks" page of the settings window: one check box per scanned
// junk category, stored under the category's name in the interface language.
// The last category switched on stays on, and a sheet says why.
class ScanSettingViewController : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowCount = 8;

    explicit ScanSettingViewController(QWidget *parent = nullptr);
    ~ScanSettingViewController() override;

    // The category keys of the current interface language.
    static QStringList categoryKeys();

    void onCheck(IndexButton *box);
    void onSelectAll();
    // A warning sheet on the window with one "Cancel" button.
    void showAlert(const QString &message, const QString &title);
    // Reads every switch again.
    void reloadData();

    SettingsRowList *tableView() const { return m_tableView; }
    IndexButton *checkBox(int row) const { return m_boxes.value(row); }
    QPushButton *selectAllButton() const { return m_selectAllButton; }

private:
    std::unique_ptr<ScanSwitches> m_switches;
    QLabel *m_systemCleanupText = nullptr;
    QLabel *m_detailText = nullptr;
    QPushButton *m_selectAllButton = nullptr;
    SettingsRowList *m_tableView = nullptr;
    QList<IndexButton *> m_boxes;
};
