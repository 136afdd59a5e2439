/*
 * Shows the add-on kinds as a single-choice list of image and name, painted by a delegate without
 * a widget per row. No row data is stored: the model asks ExtensionShowVC for count, name and
 * image, so a row number is also the kind's index. A choice made by the user or through
 * setCurrentRow() passes through the view's selection model and leaves as currentRowChanged.
 */
#include "uninstaller/ui/ExtensionKindList.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "public/ui/CountedListModel.h"
#include "public/ui/ImageDrawing.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenStyle.h"
#include "uninstaller/ui/ExtensionShowVC.h"

namespace {

constexpr int leftMargin = 16;
constexpr int rightMargin = 8;
constexpr int iconSide = 28;
constexpr int gap = 10;

// Paints a kind: its image, then its name cut to the row.
class KindDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only the height matters: a vertical QListView stretches its rows to the viewport's width.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(0, ExtensionKindList::rowHeight); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(r, option.palette.color(QPalette::Highlight));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QPixmap image = NamedImage::pixmap(index.data(Qt::DecorationRole).toString());
        const QRectF iconBox(r.left() + leftMargin, r.top() + (r.height() - iconSide) / 2, iconSide, iconSide);
        if (!image.isNull())
            painter->drawPixmap(ImageDrawing::fitted(iconBox, image.deviceIndependentSize()), image, QRectF(image.rect()));
        // QRectF::right() is left plus width, so no 1 is added as with QRect. In a row starting at
        // 0 the icon spans 16 to 44 and the name starts at 54; a row 200 wide leaves the name 200
        // - 8 - 54 = 138.
        const int nameLeft = int(iconBox.right()) + gap;
        const QRect name(nameLeft, r.top(), qMax(0, r.right() + 1 - rightMargin - nameLeft), r.height());
        painter->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13));
        painter->setPen(ToolScreenStyle::titleColor());
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, name.width()));
        painter->restore();
    }
};

} // namespace

ExtensionKindList::ExtensionKindList(QWidget *parent)
    : QListView(parent)
    , m_model(new CountedListModel(
          this, [] { return ExtensionShowVC::kindCount; },
          [](int row, int role) -> QVariant {
              switch (role) {
              case Qt::DisplayRole:
                  return ExtensionShowVC::nameWithIndex(row);
              case Qt::DecorationRole:
                  // Hands out the image's name, not a pixmap; the delegate looks the picture up
                  // when it paints.
                  return ExtensionShowVC::imageWithIndex(row);
              default:
                  return QVariant();
              }
          }))
{
    setObjectName(QStringLiteral("tableView"));
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new KindDelegate(this));
    setModel(m_model);
    // Has to come after setModel(), which gives the view a new selection model; a connection made
    // earlier would hang on the old one. The signal carries -1 when nothing is current.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
}

ExtensionKindList::~ExtensionKindList() = default;

int ExtensionKindList::count() const
{
    return m_model->rowCount();
}

int ExtensionKindList::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void ExtensionKindList::setCurrentRow(int row)
{
    // A row without a valid index, such as -1, leaves no row current. Setting the row that is
    // already current sends no signal.
    setCurrentIndex(m_model->index(row, 0));
}
