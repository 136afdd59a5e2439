/*
 * Paints the resting rows of the file list from the model's data, with FileItemCell's rectangles,
 * so that the parts stay in place when that cell is laid over a row. paint() takes each rectangle
 * relative to the row and moves it to the row's corner. iconFor() keeps the icons between paints,
 * since the same row is painted again and again while the list scrolls.
 */
#include "ScanCode/ui/FileItemDelegate.h"

#include <QPainter>

#include "ScanCode/ui/FileItemCell.h"
#include "ScanCode/ui/FileItemModel.h"
#include "public/ui/CommonFunctionUi.h"
#include "public/ui/ImageDrawing.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// The labels' faces, with their one point of kerning.
QFont kerned(const char *face, qreal size)
{
    QFont font = ToolScreenStyle::face(QString::fromLatin1(face), size);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return font;
}

// A cache of icons stays small: only rows that were shown fill it.
constexpr int iconCacheLimit = 4096;

} // namespace

QRect FileItemDelegate::checkBoxRect(const QRect &row)
{
    const int side = FileItemCell::checkSide;
    // Centred by the row's own height: a row from 96 to 144 gets its box at 111, 15 below the top.
    return QRect(row.left() + FileItemCell::checkX, row.top() + (row.height() - side) / 2, side, side);
}

QSize FileItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), FileItemCell::rowHeight);
}

QPixmap FileItemDelegate::iconFor(const QString &key) const
{
    auto found = m_icons.constFind(key);
    if (found != m_icons.constEnd())
        return found.value();
    // The whole cache goes when it is full, with no order of use kept; rows still on show load
    // their icons again at their next paint.
    if (m_icons.size() >= iconCacheLimit)
        m_icons.clear();
    const int side = FileItemCell::iconSide;
    const QPixmap icon
        = NamedImage::exists(key) ? NamedImage::pixmap(key) : CommonFunctionUi::imageForPath(key).pixmap(QSize(side, side), 2.0);
    m_icons.insert(key, icon);
    return icon;
}

void FileItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // This row is left to the widget laid over it; its resting text would otherwise be drawn
    // beneath the cell's.
    if (index.row() == m_coveredRow)
        return;
    const QRect row = option.rect;
    const int width = row.width();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // QRect's bottom() is top + height - 1, so the line fills the row's last pixel line: for a row
    // at 96, 48 high, it lies at 143.
    ImageDrawing::stretch(*painter, QRectF(row.left(), row.bottom(), width, 1), QStringLiteral("listline"));

    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    painter->drawPixmap(checkBoxRect(row), NamedImage::pixmap(checked ? QStringLiteral("select") : QStringLiteral("unselect")));

    const QPixmap icon = iconFor(index.data(FileItemModel::IconKeyRole).toString());
    const int side = FileItemCell::iconSide;
    const QRectF iconBox(row.left() + FileItemCell::iconX, row.top() + (row.height() - side) / 2, side, side);
    // With no icon the box stays blank and the other parts keep their places.
    if (!icon.isNull())
        painter->drawPixmap(ImageDrawing::fitted(iconBox, icon.deviceIndependentSize()), icon, QRectF(icon.rect()));

    // An item the clean left says why under its name.
    const QString why = index.data(FileItemModel::CanotRemoveWhyRole).toString();
    const QRect name = FileItemCell::nameRect(width, !why.isEmpty()).translated(row.topLeft());
    painter->setFont(kerned("Helvetica Neue", 13));
    painter->setPen(ToolScreenStyle::textColor());
    // The metrics come from the painter's current font, so setFont() must stand before the elision
    // here and for the reason below; measured in another font, the text would be cut too early or
    // too late.
    painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, name.width()));
    if (!why.isEmpty()) {
        const QRect reason = FileItemCell::reasonRect(width).translated(row.topLeft());
        painter->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 11));
        painter->setPen(FileItemCell::reasonColor());
        painter->drawText(reason, Qt::AlignLeft | Qt::AlignVCenter, painter->fontMetrics().elidedText(why, Qt::ElideRight, reason.width()));
    }

    painter->setFont(kerned("Helvetica Neue Light", 12));
    painter->setPen(ToolScreenStyle::secondaryColor());
    painter->drawText(FileItemCell::sizeRect(width).translated(row.topLeft()), Qt::AlignRight | Qt::AlignVCenter,
        index.data(FileItemModel::SizeTextRole).toString());

    if (index.data(FileItemModel::CanotRemoveRole).toBool())
        painter->drawPixmap(FileItemCell::markRect(width).translated(row.topLeft()), NamedImage::pixmap(QStringLiteral("check-problem")));
    painter->restore();
}
