#include "toolscreen/RevealMenu.h"

#include <QMenu>
#include <QPointer>

#include "platform/ui/MenuText.h"
#include "toolscreen/ToolScreenStyle.h"

void RevealMenu::exec(
    QWidget *list, const QPoint &globalPos, const std::function<void()> &showInFinder, const std::function<void()> &viewer)
{
    // The list may go while the menu is open (a rescan reloads it): the menu
    // is its child, and nothing runs for a row that is gone.
    QPointer<QMenu> menu = new QMenu(list);
    menu->setObjectName(QStringLiteral("revealMenu"));
    QAction *finder = menu->addAction(MenuText::label(ToolScreenStyle::localized("Show in Finder")));
    finder->setObjectName(QStringLiteral("showInFinder"));
    QAction *info = menu->addAction(MenuText::label(ToolScreenStyle::localized("Viewer")));
    info->setObjectName(QStringLiteral("viewer"));
    QAction *chosen = menu->exec(globalPos);
    if (!menu)
        return;
    delete menu.data();
    if (chosen == finder && showInFinder)
        showInFinder();
    else if (chosen == info && viewer)
        viewer();
}
