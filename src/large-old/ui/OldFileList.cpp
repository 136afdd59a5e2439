/*
 * Shows a list of files by painting the resting rows through a delegate and putting one live
 * OldFileCell over the row under the mouse. The delegate takes its positions from
 * OldFileCell::geometryFor, so a row does not jump when the live cell replaces the painted one.
 * The base class asks for that cell through makeLiveRow and reports its changes through
 * liveRowChanged, which passes them on as hoverChanged. Ticks and marks are read from the shared
 * file records at paint time, so a change to them needs refreshRows.
 */
#include "large-old/ui/OldFileList.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "large-old/ui/OldFileCell.h"
#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/StringAddition.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// Paints a row as OldFileCell lays out its resting look.
class FileRowDelegate : public QStyledItemDelegate
{
public:
    explicit FileRowDelegate(OldFileList *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    { }

    // The height is what counts here; paint takes its width from the rectangle it is given.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(0, OldFileCell::rowHeight); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const CustomFileInfoPtr file = m_list->file(index.row());
        // The hovered row is a live widget that paints itself.
        if (!file || (m_list->hoveredRow() && m_list->hoveredRow()->row() == index.row()))
            return;
        const OldFileCell::Geometry g = OldFileCell::geometryFor(option.rect.width());
        const QPoint at = option.rect.topLeft();
        // The painter is shared with other rows, so the font, pen and hint set below are undone at
        // the end.
        painter->save();
        painter->fillRect(option.rect, Qt::white);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QPixmap box = NamedImage::pixmap(file->isCheck() ? QStringLiteral("select") : QStringLiteral("unselect"));
        // geometryFor describes a row at the origin. For a row whose top is at 88, the box at y 13
        // is drawn at 101.
        drawCentred(painter, box, g.check.translated(at));
        painter->drawPixmap(g.icon.translated(at), Workspace::iconForPath(file->path()).pixmap(g.icon.size()));
        const QFont nameFont = ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13);
        painter->setFont(nameFont);
        painter->setPen(ToolScreenStyle::listTextColor());
        const QRect name = g.name.translated(at);
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(nameFont).elidedText(StringAddition::lastPathComponent(file->path()), Qt::ElideRight, name.width()));
        const QFont sizeFont = ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12);
        painter->setFont(sizeFont);
        painter->setPen(ToolScreenStyle::listSecondaryColor());
        painter->drawText(g.size.translated(at), Qt::AlignRight | Qt::AlignVCenter, CommonFunction::getSizeString(file->size()));
        if (file->cannotRemoved())
            drawCentred(painter, NamedImage::pixmap(QStringLiteral("check-problem")), g.mark.translated(at));
        // bottom is the last pixel line inside the row, so a row from 88 with height 44 gets its
        // line at 131, where the live cell has its own.
        painter->fillRect(QRect(at.x(), option.rect.bottom(), option.rect.width(), 1), QColor(230, 230, 236));
        painter->restore();
    }

private:
    // Shrinks an image that is too large and leaves a smaller one at its own size: 32 by 16 within
    // 16 by 16 becomes 16 by 8. The target is measured in device-independent units but the source
    // in pixels, which keeps high-density images sharp.
    static void drawCentred(QPainter *painter, const QPixmap &image, const QRect &within)
    {
        if (image.isNull())
            return;
        QSizeF drawn = image.deviceIndependentSize();
        if (drawn.width() > within.width() || drawn.height() > within.height())
            drawn.scale(QSizeF(within.size()), Qt::KeepAspectRatio);
        const QPointF corner = QRectF(within).center() - QPointF(drawn.width() / 2, drawn.height() / 2);
        painter->drawPixmap(QRectF(corner, drawn), image, QRectF(image.rect()));
    }

    OldFileList *m_list;
};

} // namespace

OldFileList::OldFileList(QWidget *parent)
    : HoverRowList(parent)
{
    setObjectName(QStringLiteral("oldFileList"));
    // The list is the delegate's parent and so deletes it; the delegate's plain pointer back does
    // not outlive the list.
    setItemDelegate(new FileRowDelegate(this));
    ToolScreenStyle::fillBackground(viewport(), Qt::white);
    attachRows();
}

OldFileList::~OldFileList() = default;

void OldFileList::setFiles(const CustomFileInfoList &files)
{
    // The files are replaced inside the callback, leaving the base class to do its work around the
    // change. The capture by reference requires the callback to run before resetRows returns.
    resetRows([&] { m_files = files; });
}

QVariant OldFileList::rowData(int row, int role) const
{
    const CustomFileInfoPtr shown = file(row);
    if (!shown)
        return QVariant();
    if (role == Qt::DisplayRole)
        return StringAddition::lastPathComponent(shown->path());
    if (role == Qt::ToolTipRole)
        return shown->path();
    return QVariant();
}

OldFileCell *OldFileList::hoveredRow() const
{
    // The cast holds because makeLiveRow creates nothing but OldFileCell; with no live row the
    // result is null.
    return static_cast<OldFileCell *>(liveRow());
}

QWidget *OldFileList::makeLiveRow(int row)
{
    auto *cell = new OldFileCell(viewport());
    // at does no fallback, so the row must be within m_files.
    cell->setFile(m_files.at(row), row);
    cell->setHovered(true);
    return cell;
}

void OldFileList::liveRowChanged(QWidget *previous, QWidget *current)
{
    emit hoverChanged(static_cast<OldFileCell *>(previous), static_cast<OldFileCell *>(current));
}

QRect OldFileList::checkArea(int width) const
{
    // The same rectangle paint uses for the box, so the clickable area and the picture agree.
    return OldFileCell::geometryFor(width).check;
}

void OldFileList::refreshRows()
{
    // The live cell keeps its own copy of the tick image and size text, so repainting the viewport
    // alone would leave it stale.
    if (OldFileCell *cell = hoveredRow())
        cell->setFile(cell->file(), cell->row());
    viewport()->update();
}
