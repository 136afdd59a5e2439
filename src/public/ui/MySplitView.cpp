/*
 * Builds a splitter whose handles paint a shared icon instead of the style's grip. The splitter
 * loads the icon once and passes it to each handle it creates; a handle asks the splitter back for
 * the image rectangle when it lies between side-by-side views.
 */
#include "public/ui/MySplitView.h"

#include <QPainter>

#include "public/ui/ImageDrawing.h"
#include "public/ui/NamedImage.h"

namespace {

class DragIconHandle : public QSplitterHandle
{
public:
    DragIconHandle(Qt::Orientation orientation, MySplitView *parent, const QPixmap &icon)
        : QSplitterHandle(orientation, parent)
        , m_split(parent)
        , m_icon(icon)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (orientation() == Qt::Horizontal) {
            ImageDrawing::stretch(p, m_split->dividerImageRect(QRectF(rect())), m_icon);
        } else {
            // A divider between stacked views: the same drawing turned a quarter.
            const QSizeF size = m_icon.deviceIndependentSize();
            // The icon's width becomes the strip's height here: with a handle 7 high and an icon 5
            // wide, the strip starts at y 1.
            ImageDrawing::stretch(p, QRectF(0, (height() - size.width()) / 2, width(), size.width()), m_icon);
        }
    }

private:
    MySplitView *m_split;
    QPixmap m_icon;
};

} // namespace

MySplitView::MySplitView(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent)
    , m_dragIcon(NamedImage::pixmap(QStringLiteral("dup-drag-icon")))
{
    setHandleWidth(7);
}

QRectF MySplitView::dividerImageRect(const QRectF &divider) const
{
    const qreal imageWidth = m_dragIcon.deviceIndependentSize().width();
    // Centres across the divider: 7 wide with an image 5 wide leaves 1 on either side. The full
    // height is kept.
    return QRectF(divider.x() + (divider.width() - imageWidth) / 2, divider.y(), imageWidth, divider.height());
}

QSplitterHandle *MySplitView::createHandle()
{
    // QSplitter calls this when it needs a handle and owns the result.
    return new DragIconHandle(orientation(), this, m_dragIcon);
}
