/*
 * Draws a list row by handing the base delegate an altered copy of the style option, and answers
 * tooltip requests by measuring the row's text against its width.
 */
#include "browser/ui/CookieTableRowView.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

void CookieTableRowView::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem text(option);
    text.rect.adjust(textIndent, 0, 0, 0);
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, selectionColor());
        // Without the selected flag the style adds no highlight of its own over the fill, and the
        // text takes the Text role set below.
        text.state &= ~QStyle::State_Selected;
        text.palette.setColor(QPalette::Text, Qt::white);
    }
    QStyledItemDelegate::paint(painter, text, index);
}

bool CookieTableRowView::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A row 200 pixels wide shows the tip once its text exceeds 168.
    const QString text = index.data().toString();
    // The move button covers the end of a hovered row.
    if (option.fontMetrics.horizontalAdvance(text) > option.rect.width() - 32)
        QToolTip::showText(event->globalPos(), text, view);
    else
        QToolTip::hideText();
    return true;
}
