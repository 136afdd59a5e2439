/*
 * Places what the two tools' pages have in common and keeps no state: one call fills the page with
 * a view or parks it aside, one centres the folder panel and its button, and one builds the title
 * bar's home button.
 */
#include "alias-shredder/ui/FolderToolLayout.h"

#include <QHBoxLayout>

#include "public/ui/ImageButton.h"
#include "public/ui/SelectFilleViewController.h"
#include "toolscreen/ToolScreenStyle.h"

void FolderToolLayout::keepBeside(QWidget *view, int width, int height)
{
    // Only the sign of x counts: a view parked at -800 goes to -1000 when the page grows to 1000
    // wide, so it stays just out of sight.
    const int x = view->x() == 0 ? 0 : (view->x() > 0 ? width : -width);
    view->setGeometry(x, 0, width, height);
}

void FolderToolLayout::placePanel(SelectFilleViewController *panel, QWidget *button, int width)
{
    // Wide enough for a tool's two-line description.
    const int panelWidth = qMin(720, qMax(0, width - 40));
    const QRect frame = panel->frameRect();
    panel->setGeometry((width - panelWidth) / 2, frame.y(), panelWidth, frame.height());
    if (QWidget *band = panel->scanView())
        button->move((band->width() - button->width()) / 2, (band->height() - button->height()) / 2);
}

QWidget *FolderToolLayout::makeHomeBar(ImageButton **button)
{
    auto *bar = new QWidget;
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    *button = ToolScreenStyle::makeImageButton(bar, QStringLiteral("leftbutton-home-normal"), QString());
    (*button)->setFixedSize(22, 22);
    (*button)->hide();
    layout->addWidget(*button);
    return bar;
}
