/*
 * Shows a list of file paths, each row with an icon, the last part of its path and a spinner or
 * result mark at the right. setPaths loads the rows and clears earlier results; markRow then
 * settles rows one at a time. All state stays in the list, and the delegate reads it back by row
 * number whenever it measures, paints or answers a tooltip. One timer advances a single angle, so
 * the spinning rows turn in step. Reasons make their rows taller, which affects both the layout
 * and whether the wheel may scroll.
 */
#include "toolscreen/CleanSpinnerList.h"

#include "public/ui/CountedListModel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <functional>

#include "platform/ui/Workspace.h"
#include "public/AnimationSteps.h"
#include "public/ui/ImageDrawing.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// Six rows (180 points) need the wheel; five (150) do not.
constexpr int wheelFromHeight = 151;
constexpr int spinInterval = 10;

QColor reasonColor()
{
    return QColor(240, 160, 110);
}

QFont reasonFont()
{
    return ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12);
}

// Paints a row as its widgets used to look: icon, name cut to the width,
// spinner or mark at the right, the reason on a line of its own.
class SpinnerRowDelegate : public QStyledItemDelegate
{
public:
    // The list is both parent and data source, so Qt deletes the delegate along with it and the
    // plain pointer does not outlive its target.
    explicit SpinnerRowDelegate(CleanSpinnerList *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    { }

    // The taller size takes effect per row only while uniform item sizes are off; with them on,
    // the view applies one measured size to every row.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const bool reason = !m_list->reasonOf(index.row()).isEmpty();
        return QSize(200, CleanSpinnerList::rowHeight + (reason ? CleanSpinnerList::reasonHeight : 0));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        const QRect r = option.rect;
        const int width = r.width();
        painter->save();
        const QString path = m_list->pathOf(row);
        Workspace::iconForPath(path).paint(painter, QRect(r.left() + 4, r.top() + 5, 20, 20));
        painter->setFont(option.font);
        painter->setPen(ToolScreenStyle::textColor());
        painter->drawText(nameRect(r), Qt::AlignLeft | Qt::AlignVCenter, elidedName(option, row));
        const QString reason = m_list->reasonOf(row);
        if (!reason.isEmpty()) {
            painter->setFont(reasonFont());
            painter->setPen(reasonColor());
            const QRect reasonRect = reasonRectIn(r);
            painter->drawText(reasonRect, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(reasonFont()).elidedText(reason, Qt::ElideRight, reasonRect.width()));
        }
        // The mark box starts 26 from the right edge and is 20 wide. tick() repaints just that
        // strip, so the two must move together.
        if (m_list->isMarkShown(row))
            paintMark(painter, QRectF(r.left() + width - 26, r.top() + 5, 20, 20), row);
        painter->restore();
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        // Only a text cut short says itself whole.
        const int row = index.row();
        QString tip;
        const QString reason = m_list->reasonOf(row);
        // The reason line is tested first, so a cut name does not replace the reason while the
        // pointer is over it.
        if (!reason.isEmpty() && reasonRectIn(option.rect).contains(event->pos()))
            tip = reason;
        else if (const QString name = CleanSpinnerList::nameOf(m_list->pathOf(row)); elidedName(option, row) != name)
            tip = name;
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), tip, view);
        return true;
    }

private:
    // Leaves 30 at the left for the icon and 32 at the right for the mark: a row 200 wide gives
    // the name 138. A very narrow row gives width 0, not a negative one.
    static QRect nameRect(const QRect &r)
    {
        return QRect(r.left() + 30, r.top(), qMax(0, r.width() - 30 - 32), CleanSpinnerList::rowHeight);
    }
    // Starts 6 above the end of the normal row height, which brings the reason closer to the name.
    // It may run wider than the name because it lies below the mark: 166 in a row 200 wide.
    static QRect reasonRectIn(const QRect &r)
    {
        return QRect(r.left() + 30, r.top() + CleanSpinnerList::rowHeight - 6, qMax(0, r.width() - 34), CleanSpinnerList::reasonHeight);
    }
    // Painting and the tooltip both cut the name here, so they use the same width when deciding
    // whether it fits.
    QString elidedName(const QStyleOptionViewItem &option, int row) const
    {
        return option.fontMetrics.elidedText(CleanSpinnerList::nameOf(m_list->pathOf(row)), Qt::ElideRight, nameRect(option.rect).width());
    }
    void paintMark(QPainter *painter, const QRectF &box, int row) const
    {
        const bool spinning = m_list->isSpinning(row);
        QString name = m_list->markOf(row);
        // A row without a result has no mark name and gets the spinner or the idle image. A row
        // with a result never counts as spinning, so its mark is drawn upright.
        if (name.isEmpty())
            name = spinning ? QStringLiteral("searchhing-icon") : QStringLiteral("cheking－000");
        const QPixmap image = NamedImage::pixmap(name);
        if (image.isNull())
            return;
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // The origin moves to the centre of the box before the rotation, and the image is then
        // drawn around the origin; otherwise it would swing around the corner of the list.
        painter->translate(box.center());
        if (spinning)
            painter->rotate(double(-m_list->spinnerAngle()));
        // The target is fitted from the logical size, while the source rectangle below is in real
        // pixels, so a high-density image is drawn whole and at the right size.
        const QRectF target
            = ImageDrawing::fitted(QRectF(-box.width() / 2, -box.height() / 2, box.width(), box.height()), image.deviceIndependentSize());
        painter->drawPixmap(target, image, QRectF(image.rect()));
        painter->restore();
    }

    CleanSpinnerList *m_list;
};

} // namespace

CleanSpinnerList::CleanSpinnerList(QWidget *parent)
    : QListView(parent)
    , m_model(new CountedListModel(
          this, [this] { return numberOfRows(); },
          [this](int row, int role) { return role == Qt::DisplayRole ? QVariant(CleanSpinnerList::nameOf(pathOf(row))) : QVariant(); }))
    , m_spinTimer(new QTimer(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    setModel(m_model);
    setItemDelegate(new SpinnerRowDelegate(this));
    // The scroll bar takes wheel events of its own when the mouse is over it.
    verticalScrollBar()->installEventFilter(this);
    m_spinTimer->setInterval(spinInterval);
    connect(m_spinTimer, &QTimer::timeout, this, &CleanSpinnerList::tick);
}

CleanSpinnerList::~CleanSpinnerList() = default;

// Takes the text after the last slash: "/a/b.txt" gives "b.txt", a path without a slash comes back
// whole, and one ending in a slash gives an empty name.
QString CleanSpinnerList::nameOf(const QString &path)
{
    return path.section(QLatin1Char('/'), -1);
}

void CleanSpinnerList::setPaths(const QStringList &paths, bool cleaning)
{
    // Paths, marks and reasons change together inside the reset. m_marks must keep one entry per
    // path, since isSpinning() indexes it after checking only the path count.
    m_model->reset([&] {
        m_paths = paths;
        m_marks = QByteArray(paths.size(), NoMark);
        m_reasons.clear();
        m_cleaning = cleaning;
        m_angle = 0;
    });
    setUniformItemSizes(true);
    if (cleaning && !paths.isEmpty())
        m_spinTimer->start();
    else
        m_spinTimer->stop();
    updateWheel();
}

// Rows outside the list are ignored. A later call replaces the earlier result, so marking a row
// done also drops the reason it had.
void CleanSpinnerList::markRow(int row, bool done, const QString &reason)
{
    if (row < 0 || row >= m_paths.size())
        return;
    m_marks[row] = done ? Done : Problem;
    const bool hadReasons = !m_reasons.isEmpty();
    const bool hadReason = m_reasons.contains(row);
    if (done || reason.isEmpty())
        m_reasons.remove(row);
    else
        m_reasons.insert(row, reason);
    // Rows of two heights only once some row says why it stayed. A whole
    // report is marked row by row: the heights are laid out once, later.
    if (hadReasons != !m_reasons.isEmpty())
        setUniformItemSizes(m_reasons.isEmpty());
    // Only gaining or losing a reason changes the row's height; a new mark or a different reason
    // text needs just the repaint below.
    if (hadReason != m_reasons.contains(row))
        scheduleDelayedItemsLayout();
    viewport()->update();
    updateWheel();
}

char CleanSpinnerList::markAt(int row) const
{
    return row >= 0 && row < m_marks.size() ? m_marks.at(row) : char(NoMark);
}

QString CleanSpinnerList::markOf(int row) const
{
    switch (markAt(row)) {
    case Done:
        return QStringLiteral("check-ok");
    case Problem:
        return QStringLiteral("check-problem");
    default:
        return QString();
    }
}

// Has its own range check because markAt() answers NoMark for a row that does not exist, which
// would otherwise pass as spinning.
bool CleanSpinnerList::isSpinning(int row) const
{
    return m_cleaning && row >= 0 && row < m_paths.size() && m_marks.at(row) == NoMark;
}

// The hidden flag affects only unmarked rows outside cleaning; results and running spinners are
// shown regardless.
bool CleanSpinnerList::isMarkShown(int row) const
{
    return markAt(row) != NoMark || m_cleaning || !m_idleSpinnersHidden;
}

void CleanSpinnerList::tick()
{
    // The angle advances even while the list is hidden; only the repaint is skipped.
    m_angle = AnimationSteps::nextSpinnerAngle(m_angle);
    if (isVisible())
        viewport()->update(viewport()->width() - 26, 0, 20, viewport()->height());
}

int CleanSpinnerList::contentHeight() const
{
    return int(m_paths.size()) * rowHeight + int(m_reasons.size()) * reasonHeight;
}

void CleanSpinnerList::updateWheel()
{
    m_enable = contentHeight() >= wheelFromHeight;
}

void CleanSpinnerList::wheelEvent(QWheelEvent *event)
{
    if (m_enable) {
        QListView::wheelEvent(event);
        return;
    }
    // Accepting the event without acting on it keeps a short list still and stops the wheel from
    // passing on to a scrolling parent.
    event->accept();
}

bool CleanSpinnerList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && !m_enable && watched == verticalScrollBar()) {
        event->accept();
        return true;
    }
    return QListView::eventFilter(watched, event);
}
