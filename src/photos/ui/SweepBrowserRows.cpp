/*
 * Paints the rows of the group list and the photo table and keeps them in step with the browser.
 * The lists get only a row count and callbacks; texts, check marks and pictures are looked up in
 * the browser at each paint, so a refresh is enough after a change. Thumbnails are scaled once and
 * cached in m_photoThumbs. A row without one paints its name, asks the photo to load, and is
 * painted again when loadFinish reaches fillPhotoRow.
 */
#include "photos/ui/SweepBrowserRows.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include "photos/ui/ImageBrowserCell.h"
#include "photos/ui/SweepBrowserStyle.h"
#include "photos/ui/SweepImageShowVC.h"
#include "photos/ui/SweepRowList.h"
#include "public/ui/ImageDrawing.h"

namespace {

QColor grey(int value)
{
    return QColor(value, value, value);
}

void paintBackground(QPainter *painter, const QRect &rect, bool selected)
{
    ImageDrawing::stretch(*painter, QRectF(rect), selected ? QStringLiteral("list-right-select") : QStringLiteral("list-right"));
}

// The width does not depend on the row, so photoNameText can measure with an empty rectangle and
// cut the name to the very width it is painted in.
QRect photoNameRect(const QRect &row)
{
    return QRect(row.left() + 106, row.top(), SweepBrowserStyle::kPhotoTableWidth - 120, SweepBrowserStyle::kPhotoRowHeight);
}

// Spans 34 to 98 from the row's left edge, which leaves 8 pixels before the name. photoThumbnail
// takes its scaling box from here as well.
QRect thumbnailRect(const QRect &row)
{
    return QRect(row.left() + 34, row.top() + 4, 64, SweepBrowserStyle::kPhotoRowHeight - 8);
}

} // namespace

// The callbacks hold the browser by reference, so it must outlive the last call the lists make to
// them.
void SweepBrowserRows::connectLists(SweepImageShowVC &b)
{
    b.m_groupList->setRowPainter(
        [&b](QPainter *painter, const QRect &rect, int row, bool selected) { paintGroupRow(b, painter, rect, row, selected); });
    b.m_photoTable->setRowPainter(
        [&b](QPainter *painter, const QRect &rect, int row, bool selected) { paintPhotoRow(b, painter, rect, row, selected); });
    // A name cut short says itself whole.
    b.m_photoTable->setToolTipFor([&b](int row) {
        // Comparing the painted text with the full name tells whether it was cut; a name that fits
        // gets no tip.
        const CustomerImagePtr photo = b.showImageForArray(b.selectedGroup(), row);
        return photo && photoNameText(b, row) != photo->name() ? photo->name() : QString();
    });
    QObject::connect(b.m_groupList, &SweepRowList::checkClicked, &b, [&b](int row) { b.onCheck(row); });
    QObject::connect(b.m_photoTable, &SweepRowList::checkClicked, &b, [&b](int row) { b.onCheckWithTable(row); });
}

void SweepBrowserRows::reloadGroupRows(SweepImageShowVC &b)
{
    b.m_reloading = true;
    b.m_groupList->setRowCount(int(b.m_showGroup.size()));
    // A search can leave fewer groups than before. An m_selectRow of 5 with 3 groups is not passed
    // on to the list.
    if (b.m_selectRow >= 0 && b.m_selectRow < b.m_showGroup.size())
        b.m_groupList->setCurrentRow(b.m_selectRow);
    b.m_reloading = false;
}

void SweepBrowserRows::fillGroupRow(SweepImageShowVC &b, int row)
{
    b.m_groupList->refreshRow(row);
}

void SweepBrowserRows::reloadPhotoRows(SweepImageShowVC &b)
{
    // The earlier value is put back at the end, so a reload already under way keeps its flag when
    // this runs inside it.
    const bool wasReloading = b.m_reloading;
    b.m_reloading = true;
    const ImageArrayPtr group = b.selectedGroup();
    // The cache is keyed by bare pointers, which do not keep a photo alive. Emptying it with each
    // reload keeps old entries from being matched with another photo at the same address.
    b.m_photoThumbs.clear();
    // With no group selected, the table is emptied.
    b.m_photoTable->setRowCount(group ? int(group->count()) : 0);
    b.m_photoRow = -1;
    b.m_reloading = wasReloading;
}

void SweepBrowserRows::fillPhotoRow(SweepImageShowVC &b, int row)
{
    const CustomerImagePtr photo = b.showImageForArray(b.selectedGroup(), row);
    if (!photo || row >= b.m_photoTable->count())
        return;
    ++b.m_photoRowFills;
    // The scaled picture is dropped first; otherwise the repaint would find the old one and not
    // look at the photo's thumbnail again.
    b.m_photoThumbs.remove(photo.get());
    b.m_photoTable->refreshRow(row);
}

// A photo can finish loading after another group was selected. It is ignored then, as its row is
// not in the table, and its thumbnail is fetched when its group is painted.
void SweepBrowserRows::loadFinish(SweepImageShowVC &b, const CustomerImagePtr &photo)
{
    if (!photo || b.m_selectRow < 0 || b.m_selectRow >= b.m_showGroup.size())
        return;
    const ImageArrayPtr group = b.m_showGroup.at(b.m_selectRow);
    if (!group->images().contains(photo))
        return;
    b.fillPhotoRow(b.showIndexForArray(group, photo));
}

// A row outside the groups counts as unchecked.
int SweepBrowserRows::groupCheckState(const SweepImageShowVC &b, int row)
{
    return row >= 0 && row < b.m_showGroup.size() ? b.groupCheckState(b.m_showGroup.at(row)) : 0;
}

QString SweepBrowserRows::groupText(const SweepImageShowVC &, int row)
{
    // Rows count from 0 and titles from 1, so row 0 reads as group 1.
    return SweepBrowserStyle::withNumber(SweepBrowserStyle::localized("Group %ld"), row + 1);
}

QString SweepBrowserRows::groupCountText(const SweepImageShowVC &b, int row)
{
    if (row < 0 || row >= b.m_showGroup.size())
        return QString();
    // The second part is a darker grey on the current row, 90 instead of 102, against the selected
    // background.
    const bool selected = row == b.m_groupList->currentRow();
    const CustomerImageList photos = b.m_showGroup.at(row)->images();
    return QStringLiteral("<span style=\"font-family:Helvetica; font-size:11px; color:rgb(168,84,0);\">%1</span>"
                          "<span style=\"font-family:Helvetica; font-size:11px; color:%2;\"> / %3</span>")
        .arg(b.selectCount(photos))
        .arg(SweepBrowserStyle::grey(selected ? 90 : 102))
        .arg(photos.size());
}

int SweepBrowserRows::photoCheckState(const SweepImageShowVC &b, int row)
{
    const CustomerImagePtr photo = b.showImageForArray(b.selectedGroup(), row);
    return photo && photo->isCheck() ? 2 : 0;
}

QString SweepBrowserRows::photoNameText(const SweepImageShowVC &b, int row)
{
    const CustomerImagePtr photo = b.showImageForArray(b.selectedGroup(), row);
    if (!photo)
        return QString();
    // Cut in the middle, so the start of the name and its extension stay readable.
    return b.m_photoTable->fontMetrics().elidedText(photo->name(), Qt::ElideMiddle, photoNameRect(QRect()).width());
}

// Returns a null pixmap while the photo has no pixels. That answer is not cached, so the next
// paint tries again.
QPixmap SweepBrowserRows::photoThumbnail(const SweepImageShowVC &b, int row)
{
    const CustomerImagePtr photo = b.showImageForArray(b.selectedGroup(), row);
    if (!photo)
        return QPixmap();
    const auto cached = b.m_photoThumbs.constFind(photo.get());
    if (cached != b.m_photoThumbs.constEnd())
        return *cached;
    const cv::Mat pixels = photo->thumbnail();
    if (pixels.empty())
        return QPixmap();
    const QSize box = thumbnailRect(QRect()).size();
    const QImage image = ImageBrowserCell::imageFromPixels(pixels);
    // Scaled to fit the box with its proportions kept, so one side may be shorter; paintPhotoRow
    // centres the result.
    const QPixmap scaled = QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Filling the cache changes nothing the caller can see, so the method still takes a const
    // browser.
    const_cast<SweepImageShowVC &>(b).m_photoThumbs.insert(photo.get(), scaled);
    return scaled;
}

void SweepBrowserRows::paintGroupRow(SweepImageShowVC &b, QPainter *painter, const QRect &rect, int row, bool selected)
{
    if (row < 0 || row >= b.m_showGroup.size())
        return;
    paintBackground(painter, rect, selected);
    // The 16 pixel check mark is centred in the row's height: a row 30 high puts it 7 below the
    // top.
    painter->drawPixmap(
        QRect(rect.left() + 20, rect.top() + (rect.height() - 16) / 2, 16, 16), SweepBrowserStyle::checkImage(groupCheckState(b, row)));
    painter->setFont(b.m_groupList->font());
    painter->setPen(grey(selected ? 60 : 102));
    painter->drawText(QRect(rect.left() + 48, rect.top(), 110, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, groupText(b, row));
    // The count as rich text, centred in its column.
    QTextDocument count;
    // The document's default margin would count in its size and push the text off the centre.
    count.setDocumentMargin(0);
    count.setDefaultFont(b.m_groupList->font());
    count.setHtml(groupCountText(b, row));
    const QRect column(rect.left() + 158, rect.top(), SweepBrowserStyle::kGroupListWidth - 170, rect.height());
    const QSizeF size = count.size();
    // drawContents paints from the origin, so the painter is moved to the text's corner. The shift
    // stays in force, so this has to remain the last drawing step here.
    painter->translate(column.left() + (column.width() - size.width()) / 2, column.top() + (column.height() - size.height()) / 2);
    count.drawContents(painter);
}

void SweepBrowserRows::paintPhotoRow(SweepImageShowVC &b, QPainter *painter, const QRect &rect, int row, bool selected)
{
    const CustomerImagePtr photo = b.showImageForArray(b.selectedGroup(), row);
    if (!photo)
        return;
    paintBackground(painter, rect, selected);
    painter->drawPixmap(
        QRect(rect.left() + 10, rect.top() + (rect.height() - 16) / 2, 16, 16), SweepBrowserStyle::checkImage(photo->isCheck() ? 2 : 0));
    const QPixmap thumb = photoThumbnail(b, row);
    if (thumb.isNull()) {
        // Only rows in sight ask for their thumbnail.
        photo->loadImage();
    } else {
        const QRect box = thumbnailRect(rect);
        // The size in logical pixels, so a pixmap with a higher device pixel ratio is still
        // centred and drawn at its proper size.
        const QSize size = thumb.deviceIndependentSize().toSize();
        painter->drawPixmap(QRect(box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2,
                                size.width(), size.height()),
            thumb);
    }
    painter->setFont(b.m_photoTable->font());
    painter->setPen(grey(selected ? 60 : 102));
    painter->drawText(photoNameRect(rect), Qt::AlignLeft | Qt::AlignVCenter, photoNameText(b, row));
}
