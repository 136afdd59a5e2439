#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

// Paints a row of an iTunes junk result pane: the box, icon and name in the
// first column, the size in the second. Every row is rowHeight high. The
// hovered row's size is left out: its live path bar and buttons lie there.
// A name runs on into the room its size leaves free; one too long for that
// is cut as the view's elide mode says and shown whole in the row's tip.
class ItunesRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The row whose size column is covered (any column of it; invalid: none).
    void setCoveredRow(const QModelIndex &row) { m_covered = row.siblingAtColumn(0); }
    bool isCovered(const QModelIndex &index) const;

    // Where the row's box is drawn, in the coordinates of `option.rect`.
    QRect checkRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The row's name as painted: whole where it fits, else cut.
    QString shownName(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The row's tip: its whole name where the row cuts it, then why a clean left it.
    QString tipFor(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index) override;

private:
    // The name's cell as painted: its column and the room its size leaves.
    QStyleOptionViewItem nameCell(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    QPersistentModelIndex m_covered;
};
