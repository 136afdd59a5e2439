/*
 * Shows the copies of a group as painted rows, with a real widget standing in for the row under
 * the mouse. The delegate draws the plain rows straight from the copies and skips the one that has
 * a widget, while makeLiveRow builds that widget and hoverChanged announces the switch. Painted
 * and live rows must look the same, so the pixel positions here have to agree with
 * DuplicateCopyRow::layoutParts. A change to one without the other makes a row jump when the mouse
 * enters it.
 */
#include "duplicates/ui/DuplicateCopyList.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "duplicates/ui/DuplicateCopyRow.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// Paints a row as DuplicateCopyRow lays itself out without its hover look.
class CopyRowDelegate : public QStyledItemDelegate
{
public:
    explicit CopyRowDelegate(DuplicateCopyList *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    { }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(0, DuplicateCopyRow::rowHeight); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Null when the row is past the end of the list; such a row is left unpainted.
        const DupFileInfoPtr copy = m_list->copy(index.row());
        // The hovered row is a live widget that paints itself.
        if (!copy || (m_list->hoveredRow() && m_list->hoveredRow()->row() == index.row()))
            return;
        const QRect r = option.rect;
        // The painter is shared with other rows, so its font, pen and hints are put back at the
        // end.
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QPixmap box = NamedImage::pixmap(copy->isCheck() ? QStringLiteral("select") : QStringLiteral("unselect"));
        if (!box.isNull()) {
            // The size in logical pixels, so a high-resolution image is not drawn too large. It is
            // only ever scaled down: 36 x 24 becomes 18 x 12, centred in the 18 x 18 box, and a
            // smaller image keeps its size.
            QSizeF drawn = box.deviceIndependentSize();
            if (drawn.width() > 18 || drawn.height() > 18)
                drawn.scale(QSizeF(18, 18), Qt::KeepAspectRatio);
            const QRectF check(r.left() + 12, r.top() + (DuplicateCopyRow::rowHeight - 18) / 2, 18, 18);
            painter->drawPixmap(QRectF(check.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), box, QRectF(box.rect()));
        }
        // Text starts at 40 and stops 8 before the right edge: a row 300 wide leaves 252. A very
        // narrow row gives 0, not a negative width.
        const int textWidth = qMax(0, r.width() - 40 - 8);
        const QFont nameFont = ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13);
        const QFont pathFont = ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 11);
        painter->setFont(nameFont);
        painter->setPen(ToolScreenStyle::listTextColor());
        painter->drawText(QRect(r.left() + 40, r.top() + 4, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(nameFont).elidedText(copy->path().section(QLatin1Char('/'), -1), Qt::ElideRight, textWidth));
        painter->setFont(pathFont);
        painter->setPen(ToolScreenStyle::listSecondaryColor());
        painter->drawText(QRect(r.left() + 40, r.top() + 23, textWidth, 17), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(pathFont).elidedText(DuplicateCopyRow::shownPath(copy->path()), Qt::ElideRight, textWidth));
        painter->restore();
    }

private:
    DuplicateCopyList *m_list;
};

} // namespace

DuplicateCopyList::DuplicateCopyList(QWidget *parent)
    : HoverRowList(parent)
{
    setItemDelegate(new CopyRowDelegate(this));
    // The pane's own background, as under the rows' widgets.
    viewport()->setBackgroundRole(QPalette::Window);
    attachRows();
}

DuplicateCopyList::~DuplicateCopyList() = default;

void DuplicateCopyList::setCopies(const DupFileInfoList &copies)
{
    // The list is swapped inside the callback, not before it, so the base class decides when the
    // rows change.
    resetRows([&] { m_copies = copies; });
}

QVariant DuplicateCopyList::rowData(int row, int role) const
{
    const DupFileInfoPtr shown = copy(row);
    if (role == Qt::DisplayRole && shown)
        return shown->path().section(QLatin1Char('/'), -1);
    if (role == Qt::ToolTipRole && shown)
        return DuplicateCopyRow::shownPath(shown->path());
    return QVariant();
}

DuplicateCopyRow *DuplicateCopyList::hoveredRow() const
{
    // The cast holds because makeLiveRow creates nothing but DuplicateCopyRow widgets.
    return static_cast<DuplicateCopyRow *>(liveRow());
}

QWidget *DuplicateCopyList::makeLiveRow(int row)
{
    auto *current = new DuplicateCopyRow(viewport());
    // At the size of the row it stands for before anyone reads its parts.
    current->setGeometry(visualRect(model()->index(row, 0)));
    // at() needs a valid row, unlike copy(), which answers null for a bad one.
    current->setCopy(m_copies.at(row), row);
    return current;
}

void DuplicateCopyList::liveRowChanged(QWidget *previous, QWidget *current)
{
    // Either pointer may be null, and the cast keeps it null.
    emit hoverChanged(static_cast<DuplicateCopyRow *>(previous), static_cast<DuplicateCopyRow *>(current));
}

QRect DuplicateCopyList::checkArea(int width) const
{
    // The box sits at the left edge, so the row's width does not matter. The rectangle, 12, 13,
    // 18, 18 for a row 44 high, must match the one paint uses, or clicks would miss the drawn box.
    Q_UNUSED(width)
    return QRect(12, (DuplicateCopyRow::rowHeight - 18) / 2, 18, 18);
}

void DuplicateCopyList::refreshChecks()
{
    // A repaint is enough, since paint reads isCheck from each copy and no check state is stored
    // here.
    viewport()->update();
}
