#pragma once

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSizeF>

#include "photos/CustomerImage.h"

class QPainter;

// One tile of the photo grid: the photo fitted above a name strip, a check
// mark in the top-left corner and a folder mark in the top-right one. The
// geometry is plain arithmetic in widget coordinates (y grows downwards) so it
// is tested without a screen. Main thread only.
class ImageBrowserCell
{
public:
    explicit ImageBrowserCell(const CustomerImagePtr &photo = CustomerImagePtr())
        : m_dataObj(photo)
    { }

    CustomerImagePtr dataObj() const { return m_dataObj; }
    void setDataObj(const CustomerImagePtr &photo) { m_dataObj = photo; }

    // The tile itself.
    static QRectF selectionFrame(const QRectF &frame) { return frame; }
    // The tile without the 20-point name strip along its bottom.
    static QRectF imageContainerFrame(const QRectF &frame);
    // The picture of natural size `natural` fitted into the container inset
    // by 15 x 20: height-bound pictures centred, width-bound ones 10 points
    // below the top; origin floored, size ceiled. Zero when nothing fits.
    static QRectF imageFrame(const QSizeF &natural, const QRectF &container);
    // The fit alone, inside an area that is already inset.
    static QRectF fitInArea(const QSizeF &natural, const QRectF &area);
    // Where a click toggles the check, and where it reveals the photo.
    static QRectF checkArea(const QRectF &frame);
    static QRectF finderArea(const QRectF &frame);

    // Draws the tile; `thumbnail` may be null (the placeholder frame shows).
    void paint(QPainter &painter, const QRectF &frame, bool selected, const QImage &thumbnail) const;

    // A thumbnail's BGR(A) pixels as an image.
    static QImage imageFromPixels(const cv::Mat &pixels);

    static QPixmap selectImage();
    static QPixmap normalImage();
    static QPixmap floderImage();
    static QFont textFont();

private:
    CustomerImagePtr m_dataObj;
};
