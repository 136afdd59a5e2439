#pragma once

#include <QWidget>

#include "startup/StartObject.h"

class QLabel;
class QPushButton;
class SettingsRowList;

// The settings window's Startup Restore page: the switched-off startup items
// of the shared startup engine, one row each (icon, name, company, type),
// and Restore, which switches the selected one back on. The page keeps no
// list of its own: the rows are the engine's switched-off items. It scans
// once when made (with home-folder access), tells other pages with
// "startupUpdate", and redraws when another page posts it. Main thread only.
class RestoreViewController : public QWidget
{
    Q_OBJECT
public:
    explicit RestoreViewController(QWidget *parent = nullptr);
    ~RestoreViewController() override;

    void onRestore();
    // Redraws from the engine; the page's own notification is ignored.
    void reloadStartup(QObject *sender);
    void tableViewSelectionDidChange();
    int numberOfRows() const;

    SettingsRowList *tableView() const { return m_tableView; }
    QPushButton *restoreButton() const { return m_restoreButton; }
    QLabel *destLabel() const { return m_destLabel; }
    QLabel *noItmeText() const { return m_noItmeText; }
    QLabel *titleLabel() const { return m_titleLabel; }

private:
    void reloadData();
    void showCount();
    void paintSelection();

    SettingsRowList *m_tableView = nullptr;
    QPushButton *m_restoreButton = nullptr;
    QLabel *m_destLabel = nullptr;
    QLabel *m_noItmeText = nullptr;
    QLabel *m_titleLabel = nullptr;
};
