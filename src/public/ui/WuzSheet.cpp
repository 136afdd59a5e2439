#include "public/ui/WuzSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/SheetPlacement.h"
#include "platform/ui/Workspace.h"
#include "public/ui/ToolsMenu.h"
#include "public/ui/WuzSheetDelegate.h"

WuzSheet::WuzSheet(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("WuzSheet"));
    setWindowModality(Qt::WindowModal);
    resize(420, 300);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(10);
    m_messageText = new QLabel(this);
    m_messageText->setWordWrap(true);
    layout->addWidget(m_messageText);

    m_tableView = new QListWidget(this);
    m_tableView->setObjectName(QStringLiteral("path"));
    m_tableView->setIconSize(QSize(32, 32));
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_tableView, 1);

    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch(1);
    layout->addLayout(m_buttonRow);
}

QPushButton *WuzSheet::addButton(const QString &title)
{
    auto *button = new QPushButton(title, this);
    m_buttonRow->addWidget(button);
    return button;
}

void WuzSheet::reloadData()
{
    m_tableView->clear();
    for (int row = 0; row < m_apps.size(); ++row) {
        const RunningApplication &app = m_apps.at(row);
        const QString where = app.bundlePath.isEmpty() ? app.executablePath : app.bundlePath;
        auto *item = new QListWidgetItem(Workspace::iconForPath(where), app.name, m_tableView);
        item->setData(Qt::UserRole, row);
        item->setSizeHint(QSize(0, 40));
    }
}

void WuzSheet::beginOnWindow(QWidget *window)
{
    m_window = window ? window->window() : nullptr;
    ToolsMenu::setMenuItem(m_window, false);
    reloadData();
    if (m_window && parentWidget() != m_window)
        setParent(m_window, windowFlags());
    if (m_window) {
        // Hangs from the window's menu bar, centred, as a sheet does.
        move(SheetPlacement::hanging(m_window, size()));
    }
    open();
}

void WuzSheet::end()
{
    endWithReturnCode(QDialog::Accepted);
}

void WuzSheet::endWithReturnCode(int code)
{
    if (!isVisible())
        return;
    sheetDidEnd(code);
    ToolsMenu::setMenuItem(m_window, true);
}

void WuzSheet::reject()
{
    endWithReturnCode(QDialog::Rejected);
}

void WuzSheet::sheetDidEnd(int returnCode)
{
    setResult(returnCode);
    if (m_extendDelegate)
        m_extendDelegate->sheetDisappear();
    hide();
}
