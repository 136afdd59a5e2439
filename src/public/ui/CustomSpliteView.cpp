/*
 * Gives the splitter handles that paint a tiled image in place of the style's own drawing.
 */
#include "public/ui/CustomSpliteView.h"

#include <QPainter>

#include "public/ui/ImageDrawing.h"

namespace {

class TiledHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        ImageDrawing::tile(p, QRectF(rect()), QStringLiteral("split"), QPointF(0, 0));
    }
};

} // namespace

CustomSpliteView::CustomSpliteView(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent)
{ }

QSplitterHandle *CustomSpliteView::createHandle()
{
    // QSplitter calls this when it needs a handle; the splitter is the parent and so deletes it.
    return new TiledHandle(orientation(), this);
}
