/*
 * Finds the Tools menu from any widget in its window and switches all its items on or off
 * together. One handler, shared by the whole program, hears of each switch.
 */
#include "public/ui/ToolsMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

const char *const ToolsMenu::objectName = "toolsMenu";

namespace {

std::function<void(bool)> &handler()
{
    static std::function<void(bool)> instance;
    return instance;
}

} // namespace

QList<QAction *> ToolsMenu::actions(const QWidget *widget)
{
    if (!widget)
        return {};
    const QWidget *window = widget->window();
    const auto *menu = window->findChild<QMenu *>(QString::fromLatin1(objectName));
    if (!menu)
        return {};
    QList<QAction *> items;
    // Separators are skipped; a submenu counts as one item, and its own entries are not listed.
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            items.append(action);
    }
    return items;
}

void ToolsMenu::setMenuItem(const QWidget *widget, bool enabled)
{
    for (QAction *action : actions(widget))
        action->setEnabled(enabled);
    // The handler is called even when the window has no such menu.
    if (handler())
        handler()(enabled);
}

void ToolsMenu::setMenuItemHandler(std::function<void(bool)> handler)
{
    ::handler() = std::move(handler);
}
