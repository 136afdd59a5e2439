/*
 * Paints a list row in two layers, background and then selection, through virtual hooks that
 * subclasses override. The setters store state and schedule a repaint; isEmphasized() works out
 * its answer at each call.
 */
#include "public/ui/TableRowView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

TableRowView::TableRowView(QWidget *parent)
    : QWidget(parent)
{ }

void TableRowView::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void TableRowView::setHighlightStyle(HighlightStyle style)
{
    m_highlightStyle = style;
    update();
}

bool TableRowView::isEmphasized() const
{
    // A value fixed by setEmphasized() wins over focus. Passing false stores 0, which is still a
    // fixed answer, not a return to -1.
    if (m_emphasized >= 0)
        return m_emphasized == 1;
    if (!isActiveWindow())
        return false;
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    // The list is the nearest enclosing scroll area, or the row's parent.
    const QWidget *list = parentWidget();
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(w)) {
            list = w;
            break;
        }
    }
    // isAncestorOf() does not count the widget itself, so focus on the list needs its own test.
    // Focus in another row of the list counts too.
    return list && (list == focus || list->isAncestorOf(focus));
}

void TableRowView::setEmphasized(bool emphasized)
{
    m_emphasized = emphasized ? 1 : 0;
    update();
}

void TableRowView::paintEvent(QPaintEvent *event)
{
    if (event->rect().isEmpty())
        return;
    QPainter p(this);
    drawBackground(p, event->rect());
    // The selection comes second so that it covers the background.
    if (m_selected)
        drawSelection(p, event->rect());
}

void TableRowView::drawBackground(QPainter &, const QRect &)
{ }

void TableRowView::drawSelection(QPainter &painter, const QRect &)
{
    drawPlatformSelection(painter);
}

void TableRowView::drawPlatformSelection(QPainter &painter)
{
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
}
