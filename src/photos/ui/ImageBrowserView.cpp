/*
 * Shows the delegate's photos as a scrolling grid of tiles under group headers and turns mouse and
 * key input into selection, check marks and delegate calls. reloadData() copies the photos into
 * cells, and layoutItems() gives each cell a frame of the same index; painting and hit tests both
 * read those frames. Frames are in content coordinates, so the scroll offset is added to pointer
 * positions and taken off when drawing. The selection is a set of indexes held here, while the
 * check mark lives in the photo record. After the delegate's items or groups change, reloadData()
 * has to run before the indexes match again.
 */
#include "photos/ui/ImageBrowserView.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>

#include "photos/ui/ImageBrowserViewDelegate.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Workspace.h"

namespace {

// One action shared by every view; it sits in a function so that it is built at first use.
std::function<void(const QString &)> &revealer()
{
    static std::function<void(const QString &)> reveal = [](const QString &path) { Workspace::revealPath(path); };
    return reveal;
}

} // namespace

ImageBrowserView::ImageBrowserView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("imageBrowser"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without keyboard focus the Shift presses that flagsChanged() relies on would not arrive.
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Window, QColor(61, 61, 68));
    colours.setColor(QPalette::Base, QColor(61, 61, 68));
    viewport()->setPalette(colours);
    verticalScrollBar()->setSingleStep(20);
    // A tile whose thumbnail arrives draws it.
    NotificationCenter::defaultCenter().addObserver(&m_observer, CustomerImage::kLoadFinish, [this](const Notification &note) {
        // Dropping the cached image makes the next paint fetch the pixels again through
        // thumbnailOf().
        const CustomerImagePtr photo = note.object.value<CustomerImagePtr>();
        if (photo)
            m_thumbnails.remove(photo.get());
        viewport()->update();
    });
}

ImageBrowserView::~ImageBrowserView()
{
    // The registered callback captures this view, so it must be gone before the view is.
    NotificationCenter::defaultCenter().removeObserver(&m_observer);
}

void ImageBrowserView::setRevealer(std::function<void(const QString &)> reveal)
{
    // An empty function restores the default action, so the stored one can be called without a
    // test.
    revealer() = reveal ? std::move(reveal) : [](const QString &path) { Workspace::revealPath(path); };
}

void ImageBrowserView::reloadData()
{
    m_cells.clear();
    // The keys are raw photo addresses, which a new record could reuse once the old cells have let
    // go of theirs.
    m_thumbnails.clear();
    const int count = m_delegate ? m_delegate->numberOfItems() : 0;
    for (int i = 0; i < count; ++i)
        m_cells.append(ImageBrowserCell(m_delegate->itemAtIndex(i)));
    // The selection survives by index, not by photo: with five items left, {2, 7} becomes {2},
    // whichever photo now stands at 2.
    QSet<int> kept;
    for (int index : std::as_const(m_selection)) {
        if (index < count)
            kept.insert(index);
    }
    m_selection = kept;
    if (m_anchor >= count)
        m_anchor = -1;
    layoutItems();
    viewport()->update();
}

void ImageBrowserView::setZoomValue(double zoom)
{
    m_zoom = std::clamp(zoom, kZoomMin, kZoomMax);
    layoutItems();
    viewport()->update();
}

int ImageBrowserView::cellSize() const
{
    // A zoom of 0.5 gives tiles of 160.
    return int(std::lround(60 + 200 * m_zoom));
}

// Places the groups from top to bottom, each as a header followed by its rows. It must run
// whenever the cells, the zoom or the viewport width change, because the column count and all
// frames depend on them.
void ImageBrowserView::layoutItems()
{
    m_frames = QList<QRect>(m_cells.size());
    m_headers.clear();
    const int size = cellSize();
    const int width = viewport()->width();
    // The left margin comes off first, then each column takes a tile and the gap to its right. At
    // least one column is kept, as the count is a divisor below.
    const int columns = std::max(1, (width - kSpacing) / (size + kSpacing));
    int y = 0;
    const int groups = m_delegate ? m_delegate->numberOfGroups() : 0;
    for (int g = 0; g < groups; ++g) {
        m_headers.append(QRect(0, y, width, kHeaderHeight));
        y += kHeaderHeight;
        const int start = m_delegate->groupStart(g);
        const int length = m_delegate->groupLength(g);
        for (int i = 0; i < length; ++i) {
            const int index = start + i;
            // The position counts from the start of the group, so every group begins a new row:
            // with 5 columns, its eighth tile (i = 7) goes to column 2, row 1.
            const QRect frame(kSpacing + (i % columns) * (size + kSpacing), y + (i / columns) * (size + kSpacing), size, size);
            // A group that reaches past the cells is cut off here; a cell that no group covers
            // keeps an empty frame, which is neither painted nor hit.
            if (index >= 0 && index < m_frames.size())
                m_frames[index] = frame;
        }
        // Rounds up to whole rows: 12 tiles in 5 columns take (12 + 4) / 5 = 3. An empty group
        // adds only its header.
        y += ((length + columns - 1) / columns) * (size + kSpacing);
    }
    m_contentHeight = y + kSpacing;
    updateScrollBar();
}

void ImageBrowserView::updateScrollBar()
{
    verticalScrollBar()->setPageStep(viewport()->height());
    // Content of 1000 in a viewport of 400 scrolls from 0 to 600. Qt pulls the current value into
    // the new range, so shrinking content cannot leave the view scrolled past its end.
    verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
}

QList<int> ImageBrowserView::selectionIndexes() const
{
    // The set has no order of its own, hence the sort for callers.
    QList<int> indexes(m_selection.begin(), m_selection.end());
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

// Replaces the whole selection, silently dropping indexes without a cell. The delegate is not
// told; callers that want it to know call it themselves.
void ImageBrowserView::setSelectionIndexes(const QSet<int> &indexes)
{
    m_selection.clear();
    for (int index : indexes) {
        if (index >= 0 && index < m_cells.size())
            m_selection.insert(index);
    }
    viewport()->update();
}

int ImageBrowserView::lastSelectedIndex() const
{
    return m_selection.isEmpty() ? -1 : *std::max_element(m_selection.begin(), m_selection.end());
}

QRect ImageBrowserView::itemFrameAtIndex(int index) const
{
    return index >= 0 && index < m_frames.size() ? m_frames.at(index) : QRect();
}

QRect ImageBrowserView::groupHeaderFrame(int group) const
{
    return group >= 0 && group < m_headers.size() ? m_headers.at(group) : QRect();
}

int ImageBrowserView::contentHeight() const
{
    return m_contentHeight;
}

int ImageBrowserView::scrollY() const
{
    return verticalScrollBar()->value();
}

QPoint ImageBrowserView::viewportPointOf(const QPoint &contentPoint) const
{
    // Content y 500 at scroll offset 300 is viewport y 200.
    return contentPoint - QPoint(0, scrollY());
}

void ImageBrowserView::scrollToPoint(const QPoint &contentPoint)
{
    // Only y counts, and the scroll bar limits it to its range.
    verticalScrollBar()->setValue(contentPoint.y());
}

// Headers and the gaps between tiles give -1. Frames do not overlap, so the first hit is the only
// one.
int ImageBrowserView::indexAtPoint(const QPoint &viewportPoint) const
{
    const QPoint point = viewportPoint + QPoint(0, scrollY());
    for (int i = 0; i < m_frames.size(); ++i) {
        if (m_frames.at(i).contains(point))
            return i;
    }
    return -1;
}

QMenu *ImageBrowserView::menuForPoint(const QPoint &viewportPoint) const
{
    return indexAtPoint(viewportPoint) >= 0 ? defaultMenuForRow() : nullptr;
}

QImage ImageBrowserView::thumbnailOf(const CustomerImagePtr &photo)
{
    if (!photo)
        return QImage();
    const auto found = m_thumbnails.constFind(photo.get());
    if (found != m_thumbnails.constEnd())
        return found.value();
    const cv::Mat pixels = photo->thumbnail();
    // Nothing is cached while the pixels are missing, so each paint asks for the load again and
    // draws the placeholder until the load notice brings a repaint.
    if (pixels.empty()) {
        photo->loadImage();
        return QImage();
    }
    const QImage image = ImageBrowserCell::imageFromPixels(pixels);
    m_thumbnails.insert(photo.get(), image);
    return image;
}

void ImageBrowserView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int top = scrollY();
    const QRect visible(0, top, viewport()->width(), viewport()->height());
    // From here on everything is drawn in content coordinates.
    painter.translate(0, -top);
    for (int g = 0; g < m_headers.size(); ++g) {
        const QRect header = m_headers.at(g);
        if (!header.intersects(visible) || !m_delegate)
            continue;
        QTextDocument text;
        text.setDocumentMargin(0);
        text.setHtml(m_delegate->groupHeader(g));
        text.setTextWidth(header.width() - 50);
        painter.save();
        painter.translate(header.x() + 20, header.y() + 13);
        // The rectangle clips the header to 20 points in height, so text that wraps to further
        // lines does not run into the tiles.
        text.drawContents(&painter, QRectF(0, 0, header.width() - 50, 20));
        painter.restore();
    }
    for (int i = 0; i < m_frames.size(); ++i) {
        const QRect frame = m_frames.at(i);
        // Skipping here, before thumbnailOf(), means that only photos in view have their
        // thumbnails loaded and converted.
        if (!frame.intersects(visible))
            continue;
        const ImageBrowserCell &cell = m_cells.at(i);
        cell.paint(painter, frame, m_selection.contains(i), thumbnailOf(cell.dataObj()));
    }
}

void ImageBrowserView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutItems();
}

// The base class is not called: tiles are drawn from the scroll offset, so a full repaint does the
// scrolling. The band is a child widget in viewport coordinates and would stay behind, so it hides
// until the next mouse move places it again.
void ImageBrowserView::scrollContentsBy(int, int)
{
    if (m_band && m_banding)
        m_band->hide();
    viewport()->update();
}

// Handles a left press in order of priority: the folder mark, a Shift range, the check corner, the
// rest of the tile, and at last empty ground, which starts a rubber band.
void ImageBrowserView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const QPoint point = event->position().toPoint() + QPoint(0, scrollY());
    for (int d = 0; d < m_frames.size(); ++d) {
        const QRectF frame = m_frames.at(d);
        if (!frame.contains(point))
            continue;
        const CustomerImagePtr photo = m_cells.at(d).dataObj();
        if (!photo)
            return;
        // Tested first, so revealing a photo leaves selection, anchor and check marks as they
        // were.
        if (ImageBrowserCell::finderArea(frame).contains(point)) {
            revealer()(photo->path());
            return;
        }
        const bool inCheckArea = ImageBrowserCell::checkArea(frame).contains(point);
        if (m_shift) {
            m_inCheck = true;
            // The first Shift click without an anchor only sets one. Later ones pass the delegate
            // the closed range between anchor and tile, in either direction, and the anchor stays:
            // from anchor 3, a click on 7 gives 3 to 7, and then one on 1 gives 1 to 3.
            if (m_anchor < 0) {
                m_anchor = d;
                setSelectionIndexes({d});
            } else if (m_delegate) {
                QList<int> range;
                for (int i = std::min(m_anchor, d); i <= std::max(m_anchor, d); ++i)
                    range.append(i);
                m_delegate->selctImageArray(range);
            }
            return;
        }
        m_inCheck = inCheckArea;
        if (!inCheckArea) {
            setSelectionIndexes({d});
            if (m_delegate)
                m_delegate->selctImageForInfo(photo);
        } else {
            // The record is changed before the delegate is called, which therefore gets the new
            // state. The selection is left alone.
            photo->setIsCheck(!photo->isCheck());
            if (m_delegate)
                m_delegate->selectImages(photo->isCheck());
            viewport()->update();
        }
        m_anchor = d;
        return;
    }
    m_anchor = -1;
    m_inCheck = false;
    // Has to be read before the selection is cleared; the release hands it to the delegate, as -1
    // when nothing was selected.
    m_lastSelected = lastSelectedIndex();
    setSelectionIndexes({});
    m_banding = true;
    // Kept in content coordinates, so the band's start stays on the same tiles when the view
    // scrolls during the drag.
    m_bandOrigin = point;
    if (!m_band)
        m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
    m_band->setGeometry(QRect(event->position().toPoint(), QSize()));
    m_band->show();
}

void ImageBrowserView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_banding) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint() + QPoint(0, scrollY());
    // Dragging up or left would give a negative size; normalizing makes the intersection test work
    // in every direction.
    const QRect band = QRect(m_bandOrigin, point).normalized();
    m_band->setGeometry(band.translated(0, -scrollY()));
    m_band->show();
    QSet<int> covered;
    for (int i = 0; i < m_frames.size(); ++i) {
        // Touching a tile is enough. The set is built afresh at each move, so tiles the band has
        // left are deselected.
        if (m_frames.at(i).intersects(band))
            covered.insert(i);
    }
    setSelectionIndexes(covered);
}

void ImageBrowserView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_banding) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_banding = false;
    if (m_band)
        m_band->hide();
    // A plain click on empty ground comes through here too, as its press also started a band.
    if (m_delegate)
        m_delegate->setSelectToCustomSelect2(m_lastSelected);
}

void ImageBrowserView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The second click of the pair counts as a click; then the tile opens
    // unless that click toggled a check or hit the folder corner.
    mousePressEvent(event);
    const int index = indexAtPoint(event->position().toPoint());
    // A double click on empty ground has just started a band through the press above; the release
    // that follows ends it.
    if (index < 0 || m_banding)
        return;
    const QPoint point = event->position().toPoint() + QPoint(0, scrollY());
    if (ImageBrowserCell::finderArea(m_frames.at(index)).contains(point))
        return;
    if (m_delegate)
        m_delegate->cellWasDoubleClicked(index);
}

void ImageBrowserView::flagsChanged(bool shift)
{
    m_shift = shift;
    // With anchor 4, pressing Shift selects just tile 4, showing where a range would start, and
    // letting go clears the selection. The anchor itself is kept.
    if (m_shift && m_anchor >= 0)
        setSelectionIndexes({m_anchor});
    else
        setSelectionIndexes({});
}

void ImageBrowserView::keyPressEvent(QKeyEvent *event)
{
    // A held key repeats its events; without this test each repeat would reset the selection.
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
        flagsChanged(true);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ImageBrowserView::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
        flagsChanged(false);
        return;
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

void ImageBrowserView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = menuForPoint(event->pos());
    if (!menu)
        return;
    // Not negative here, since a menu is only returned for a point on a tile. A tile already
    // selected keeps the whole selection for the menu; any other becomes the only one.
    const int index = indexAtPoint(event->pos());
    // The menu acts on the tile under the pointer.
    if (!m_selection.contains(index))
        setSelectionIndexes({index});
    // popup() returns at once, so the menu has to outlive this call.
    menu->popup(event->globalPos());
}
