#pragma once

#include <QStyledItemDelegate>

// The rows of the two cookie lists: one line of text, set in a little, its
// whole text as the tip when it is cut short; a selected row is filled with
// its own blue, whatever the style would draw.
class CookieTableRowView : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int textIndent = 6;

    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor selectionColor() { return QColor::fromRgbF(0.2118f, 0.5804f, 1.0f); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index) override;
};
