#pragma once

#include <QStyledItemDelegate>

// The rows of the two cookie lists: a selected row is filled with its own
// blue, whatever the style would draw.
class CookieTableRowView : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor selectionColor() { return QColor::fromRgbF(0.2118f, 0.5804f, 1.0f); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
