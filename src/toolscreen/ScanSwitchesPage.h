#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

class IndexButton;
class QLabel;
class QPushButton;
class ScanSwitches;
class SettingsRowList;

// A settings page of scan switches: a title, a line that says what the list
// is, "Select All", and a row list whose check boxes write their switch at
// once. The last switch that is on stays on, and a sheet says why. The page
// fills the rows itself, with a box from checkBoxForRow() in each.
class ScanSwitchesPage : public QWidget
{
    Q_OBJECT

public:
    ~ScanSwitchesPage() override;

    void onCheck(IndexButton *box);
    void onSelectAll();
    // A warning sheet on the window with one "Cancel" button.
    void showAlert(const QString &message, const QString &title);
    // Reads every switch again.
    virtual void reloadData();

    SettingsRowList *tableView() const { return m_tableView; }
    IndexButton *checkBox(int row) const { return m_boxes.value(row); }
    QPushButton *selectAllButton() const { return m_selectAllButton; }

protected:
    // `keys` names one switch per row; the title and the text are shown as given.
    ScanSwitchesPage(const QStringList &keys, const QString &title, const QString &text, int rowHeight, QWidget *parent);

    // The check box of `row`, owned by `line` and bound to the row's switch.
    IndexButton *checkBoxForRow(int row, QWidget *line);
    const ScanSwitches &switches() const { return *m_switches; }

    QLabel *m_titleText = nullptr;
    QLabel *m_detailText = nullptr;

private:
    std::unique_ptr<ScanSwitches> m_switches;
    QPushButton *m_selectAllButton = nullptr;
    SettingsRowList *m_tableView = nullptr;
    QList<IndexButton *> m_boxes;
};
