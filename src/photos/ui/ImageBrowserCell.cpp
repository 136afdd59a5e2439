/*
 * Works out where the parts of a photo tile lie and draws them. The rectangles all derive from the
 * tile's frame, and painting places the folder mark with the same function that the click test
 * uses, so the mark and its click area move together. Drawing goes from the background to the
 * picture or placeholder, then to the name and marks, which need a photo.
 */
#include "photos/ui/ImageBrowserCell.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "public/ui/NamedImage.h"

QRectF ImageBrowserCell::imageContainerFrame(const QRectF &frame)
{
    return QRectF(frame.x(), frame.y(), frame.width(), frame.height() - 20);
}

QRectF ImageBrowserCell::imageFrame(const QSizeF &natural, const QRectF &container)
{
    return fitInArea(natural, container.adjusted(15, 20, -15, -20));
}

QRectF ImageBrowserCell::fitInArea(const QSizeF &natural, const QRectF &area)
{
    // These tests also keep the two divisions below from dividing by zero; a null thumbnail has
    // size 0 x 0 and ends here.
    if (natural.width() <= 0 || natural.height() <= 0 || area.height() <= 0)
        return QRectF();
    // Single precision, as the fit has always been worked out.
    const float aspect = float(natural.width()) / float(natural.height());
    const float room = float(area.width()) / float(area.height());
    double x, y, width, height;
    // In a 160 x 160 tile the area is 130 x 100 at (15, 20), so room is 1.3. A 3000 x 4000 photo
    // (0.75) is height-bound and gives (42, 20, 75, 100); a 4000 x 3000 one (1.33) is width-bound
    // and gives (15, 30, 130, 98).
    if (room > aspect) {
        height = area.height();
        width = aspect * area.height();
        x = area.x() + (area.width() - width) / 2;
        y = area.y();
    } else {
        width = area.width();
        height = area.width() / aspect;
        x = area.x();
        y = area.y() + 10;
    }
    return QRectF(std::floor(x), std::floor(y), std::ceil(width), std::ceil(height));
}

QRectF ImageBrowserCell::checkArea(const QRectF &frame)
{
    return QRectF(frame.x(), frame.y(), 30, 30);
}

QRectF ImageBrowserCell::finderArea(const QRectF &frame)
{
    return QRectF(frame.x() + frame.width() - 20, frame.y() + 9, 12, 10);
}

void ImageBrowserCell::paint(QPainter &painter, const QRectF &frame, bool selected, const QImage &thumbnail) const
{
    painter.save();
    painter.fillRect(frame, selected ? QColor(81, 81, 89) : QColor(76, 76, 84));
    const QRectF picture = imageFrame(thumbnail.size(), imageContainerFrame(frame));
    if (thumbnail.isNull() || picture.isEmpty()) {
        painter.setPen(QColor(54, 54, 59));
        // The half-point inset centres the one-pixel line on the tile's outermost pixels instead
        // of letting it straddle the edge.
        painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(picture, thumbnail);
    }
    if (m_dataObj) {
        const bool checked = m_dataObj->isCheck();
        painter.setFont(textFont());
        painter.setPen(checked ? QColor(228, 228, 228) : QColor(202, 202, 202));
        const QRectF nameRect(frame.x() + 10, frame.bottom() - 22, frame.width() - 24, 20);
        // Shortened to the width of the strip, since drawText would not add the dots itself.
        const QString name = QFontMetrics(textFont()).elidedText(m_dataObj->name(), Qt::ElideRight, int(nameRect.width()));
        painter.drawText(nameRect, Qt::AlignCenter, name);
        painter.drawPixmap(QPointF(frame.x() + 2, frame.y() + 2), checked ? selectImage() : normalImage());
        painter.drawPixmap(finderArea(frame).topLeft(), floderImage());
    }
    painter.restore();
}

QImage ImageBrowserCell::imageFromPixels(const cv::Mat &pixels)
{
    if (pixels.empty())
        return QImage();
    cv::Mat rgb;
    cv::cvtColor(pixels, rgb,
        pixels.channels() == 4       ? cv::COLOR_BGRA2RGB
            : pixels.channels() == 1 ? cv::COLOR_GRAY2RGB
                                     : cv::COLOR_BGR2RGB);
    // The QImage made here only borrows the memory of the local matrix, so the copy is needed
    // before that matrix is released. The row step is passed because rows may be padded.
    return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).copy();
}

QPixmap ImageBrowserCell::selectImage()
{
    // Loaded at the first call and then shared by every tile; a QPixmap needs the application
    // object to exist by then.
    static const QPixmap image = NamedImage::pixmap(QStringLiteral("select"));
    return image;
}

QPixmap ImageBrowserCell::normalImage()
{
    static const QPixmap image = NamedImage::pixmap(QStringLiteral("unselect"));
    return image;
}

QPixmap ImageBrowserCell::floderImage()
{
    // The hyphen is a full-width one.
    static const QPixmap image = NamedImage::pixmap(QStringLiteral("search－normal"));
    return image;
}

QFont ImageBrowserCell::textFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("Helvetica"), 11);
        // Replaces the point size given above, so the text keeps its pixel height at any screen
        // resolution.
        f.setPixelSize(11);
        f.setBold(true);
        return f;
    }();
    return font;
}
