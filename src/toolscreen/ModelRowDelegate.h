#pragma once

#include <QStyledItemDelegate>

// Paints a model row as the style does, but takes its height from the
// model's size hint without measuring the text: a view asks it for every
// row it lays out, and a list may hold a hundred thousand.
class ModelRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
