#pragma once

#include <QWidget>

class QLabel;
class IgnoreListVC;
class SettingsRowList;

// The "Ignore List" page of the settings window: the seven lists on the left
// and the editor of the chosen one on the right, made afresh on every change
// of the choice.
class WhiteList : public QWidget
{
    Q_OBJECT

public:
    explicit WhiteList(QWidget *parent = nullptr);

    // The page's list title, images and keys by row.
    static QString nameWithRow(int row);
    static QString imageWithRow(int row);
    static QString lightImageWithRow(int row);
    static QString keyWithRow(int row);
    static QString notNameWithRow(int row);
    static QString extensionWithRow(int row);

    // Makes the editor of the row and shows it.
    void setSubVC(int row);
    IgnoreListVC *currentVC() const { return m_currentVC; }
    SettingsRowList *tableView() const { return m_tableView; }
    QWidget *subParentView() const { return m_subParentView; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tableViewSelectionDidChange();
    void redraw();

    QLabel *m_titleLable = nullptr;
    QLabel *m_warningText = nullptr;
    SettingsRowList *m_tableView = nullptr;
    QWidget *m_subParentView = nullptr;
    IgnoreListVC *m_currentVC = nullptr;
};
