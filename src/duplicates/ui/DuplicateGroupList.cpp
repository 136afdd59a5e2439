/*
 * Shows duplicate groups as one painted row each, from two arrays kept in step by row number: the
 * groups and a file name taken from each. The model is given callbacks for the row count and
 * display text that read these arrays, so they change only inside its reset. The delegate asks the
 * list for name and count text on each paint, and the rectangle helpers it uses also serve
 * countRect and nameRect, so reported and painted places agree. Changes of the current row come
 * from the selection model and leave as a plain row number.
 */
#include "duplicates/ui/DuplicateGroupList.h"

#include "public/ui/CountedListModel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "duplicates/DupFileInfo.h"

namespace {

int countWidthFor(const QFontMetrics &metrics, const QString &text)
{
    // The 8 is slack around the text: one measured at 30 pixels gets a box 38 wide.
    return metrics.horizontalAdvance(text) + 8;
}

// A row's parts within its rectangle: the count at the right, the name
// taking the rest.
QRect countRectIn(const QRect &row, int countWidth)
{
    // In a row 300 wide starting at 0, a count box of 38 begins at 254 and stops 8 pixels short of
    // the right edge.
    return QRect(row.left() + row.width() - countWidth - 8, row.top(), countWidth, DuplicateGroupList::rowHeight);
}

QRect nameRectIn(const QRect &row, int countWidth)
{
    // The 24 is the left inset of 10, the count's right margin of 8 and a gap of 6. In that same
    // row the name runs from 10 to 248. A row too narrow gives width 0, not a negative one.
    return QRect(row.left() + 10, row.top(), qMax(0, row.width() - countWidth - 24), DuplicateGroupList::rowHeight);
}

// Paints the selection as the list style does, then the name and the count.
class GroupRowDelegate : public QStyledItemDelegate
{
public:
    explicit GroupRowDelegate(DuplicateGroupList *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    { }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(0, DuplicateGroupList::rowHeight); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // With its text blanked the style draws only background and selection; otherwise the name
        // would appear twice.
        background.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

        const int row = index.row();
        const QString count = m_list->countText(row);
        const int countWidth = countWidthFor(option.fontMetrics, count);
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::WindowText));
        painter->drawText(countRectIn(option.rect, countWidth), Qt::AlignRight | Qt::AlignVCenter, count);
        const QRect name = nameRectIn(option.rect, countWidth);
        painter->drawText(
            name, Qt::AlignLeft | Qt::AlignVCenter, option.fontMetrics.elidedText(m_list->nameOf(row), Qt::ElideRight, name.width()));
        painter->restore();
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        // Only a name cut short says itself whole.
        const int row = index.row();
        const QString name = m_list->nameOf(row);
        // The same width as in paint, so the tip shows just for names that paint cuts.
        const int width = nameRectIn(option.rect, countWidthFor(option.fontMetrics, m_list->countText(row))).width();
        if (option.fontMetrics.elidedText(name, Qt::ElideRight, width) != name)
            QToolTip::showText(event->globalPos(), name, view);
        else
            QToolTip::hideText();
        return true;
    }

private:
    DuplicateGroupList *m_list;
};

} // namespace

DuplicateGroupList::DuplicateGroupList(QWidget *parent)
    : QListView(parent)
    , m_model(new CountedListModel(
          this, [this] { return count(); },
          [this](int row, int role) { return role == Qt::DisplayRole ? QVariant(nameOf(row)) : QVariant(); }))
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view gets a new selection model here, so the connection below has to come later.
    setModel(m_model);
    setItemDelegate(new GroupRowDelegate(this));
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
}

DuplicateGroupList::~DuplicateGroupList() = default;

void DuplicateGroupList::setGroups(const FileArrayList &groups)
{
    // Names are taken now, on this thread: a removal may change a group later.
    QStringList names;
    names.reserve(groups.size());
    for (const FileArrayPtr &group : groups) {
        const DupFileInfoPtr first = group->objectAtIndex(0);
        // A missing first copy still adds an empty name, which keeps names and groups index for
        // index.
        names.append(first ? first->path().section(QLatin1Char('/'), -1) : QString());
    }
    m_model->reset([&] {
        m_groups = groups;
        m_names = names;
    });
}

int DuplicateGroupList::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DuplicateGroupList::setCurrentRow(int row)
{
    // A row out of range, -1 included, gives an invalid index and clears both selection and
    // current row.
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

QRect DuplicateGroupList::countRect(int row) const
{
    return countRectIn(visualRect(m_model->index(row, 0)), countWidthFor(fontMetrics(), countText(row)));
}

QRect DuplicateGroupList::nameRect(int row) const
{
    return nameRectIn(visualRect(m_model->index(row, 0)), countWidthFor(fontMetrics(), countText(row)));
}

void DuplicateGroupList::refreshCounts()
{
    // The delegate fetches the count texts at paint time, so a repaint is enough and the model
    // need not signal.
    viewport()->update();
}
