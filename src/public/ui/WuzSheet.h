#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include "platform/RunningApplications.h"

class QLabel;
class QListWidget;
class QHBoxLayout;
class QPushButton;
class WuzSheetDelegate;

// A sheet listing running applications the user should quit before a tool
// goes on. It only shows the list; the owner adds the buttons, and one of
// them calls end(). While it is shown the window's Tools menu is disabled.
// The owner keeps one sheet and reuses it, replacing `apps` each time.
class WuzSheet : public QDialog
{
    Q_OBJECT
public:
    explicit WuzSheet(QWidget *parent = nullptr);

    QList<RunningApplication> apps() const { return m_apps; }
    void setApps(const QList<RunningApplication> &apps) { m_apps = apps; }
    // Not owned.
    WuzSheetDelegate *extendDelegate() const { return m_extendDelegate; }
    void setExtendDelegate(WuzSheetDelegate *delegate) { m_extendDelegate = delegate; }

    QLabel *messageText() const { return m_messageText; }
    QListWidget *tableView() const { return m_tableView; }
    // A button of the owner's, right-aligned in the order added.
    QPushButton *addButton(const QString &title);

    void beginOnWindow(QWidget *window);
    void end();
    void endWithReturnCode(int code);
    // Escape ends the sheet like the owner's buttons, so the menus come back.
    void reject() override;

private:
    void reloadData();
    void sheetDidEnd(int returnCode);

    QList<RunningApplication> m_apps;
    WuzSheetDelegate *m_extendDelegate = nullptr;
    QPointer<QWidget> m_window;
    QLabel *m_messageText = nullptr;
    QListWidget *m_tableView = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
};
