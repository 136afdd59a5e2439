/*
 * Decodes the photo once, when it is set, and keeps the pixels, so a repaint only scales the held
 * image and a failed read leaves the view blank.
 */
#include "photos/ui/CustomerPreviewView.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include "platform/OutsideFile.h"
#include "platform/PictureHeader.h"

CustomerPreviewView::CustomerPreviewView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("previewView"));
}

void CustomerPreviewView::setPreviewItem(const CustomerImagePtr &photo)
{
    m_item = photo;
    // Cleared first, so a null photo or a file that cannot be opened does not leave the previous
    // picture showing.
    m_image = QImage();
    const OutsideFile::Handle file = photo ? OutsideFile::open(photo->imagePath()) : OutsideFile::Handle();
    QFile device;
    // The handle keeps ownership of the descriptor, so the device is told not to close it as well.
    if (file.isOpen() && device.open(file.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        QImageReader reader(&device);
        reader.setAutoTransform(true);
        // No more pixels than the screen can show.
        const QSize full = reader.size();
        // A 4000 x 3000 photo is read as 2000 x 1500; the square limit holds for turned pictures
        // too.
        if (full.width() > 2000 || full.height() > 2000)
            reader.setScaledSize(full.scaled(2000, 2000, Qt::KeepAspectRatio));
        if (PictureHeader::allowsDecode(photo->imagePath(), full.width(), full.height()))
            m_image = reader.read();
    }
    update();
}

void CustomerPreviewView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
    painter.drawImage(target, m_image);
}
