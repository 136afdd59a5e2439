#pragma once

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

// Paints a resting row of a junk category's file list as FileItemCell shows
// it: check box, icon, name, size, and the mark of an item the clean could
// not remove. Every row is FileItemCell::rowHeight high, whatever it holds.
class FileItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The row the hover cell lies over is left to the cell (-1: none).
    void setCoveredRow(int row) { m_coveredRow = row; }
    int coveredRow() const { return m_coveredRow; }

    // Where a row's check box is, in a row at `row`.
    static QRect checkBoxRect(const QRect &row);

private:
    QPixmap iconFor(const QString &key) const;

    // Icons looked up from the system are slow: each is asked once.
    mutable QHash<QString, QPixmap> m_icons;
    int m_coveredRow = -1;
};
