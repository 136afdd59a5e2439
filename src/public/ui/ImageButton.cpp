/*
 * Draws a button from a picture and a title laid over it, each with an optional alternate. The
 * setters store a value and ask for a repaint, and the painting asks showsAlternate which look
 * applies. Image and title fall back separately, so a button may have an alternate for just one of
 * them.
 */
#include "public/ui/ImageButton.h"

#include <QPainter>

ImageButton::ImageButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void ImageButton::setImage(const QPixmap &image)
{
    m_image = image;
    update();
}

void ImageButton::setAlternateImage(const QPixmap &image)
{
    m_alternateImage = image;
    update();
}

void ImageButton::setAlternateTitle(const QString &title)
{
    m_alternateTitle = title;
    update();
}

void ImageButton::setTitleAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped because the painting always centres vertically: right plus top is
    // kept as right.
    m_titleAlignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void ImageButton::setAlternateTitleFont(const QFont &font)
{
    m_alternateFont = font;
    // A QFont has no invalid state to test, so a flag records that one was set. The colour needs
    // none, as a default QColor is invalid.
    m_hasAlternateFont = true;
    update();
}

void ImageButton::setAlternateTitleColor(const QColor &color)
{
    m_alternateColor = color;
    update();
}

bool ImageButton::showsAlternate() const
{
    // Being pressed counts for both kinds of button; being checked counts just for a toggle.
    return isDown() || (!m_checkBoxLook && isCheckable() && isChecked());
}

void ImageButton::setCheckBoxLook(bool checkBox)
{
    m_checkBoxLook = checkBox;
    update();
}

QSize ImageButton::sizeHint() const
{
    QSize size = m_image.isNull() ? QSize(0, 0) : m_image.deviceIndependentSize().toSize();
    if (!text().isEmpty()) {
        const QSize textSize = fontMetrics().size(Qt::TextSingleLine, text()) + QSize(16, 8);
        // The larger of each dimension wins: a 20 by 20 image and a text of 60 by 14, padded to 76
        // by 22, give 76 by 22.
        size = size.expandedTo(textSize);
    }
    // With neither image nor title there is still something to click on.
    return size.isEmpty() ? QSize(16, 16) : size;
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool alternate = showsAlternate();
    const QPixmap &image = alternate && !m_alternateImage.isNull() ? m_alternateImage : m_image;
    if (!image.isNull()) {
        QSizeF drawn = image.deviceIndependentSize();
        // Larger images shrink in proportion, smaller ones keep their size: 40 by 20 in a 20 by 20
        // button is drawn 20 by 10, starting at y = 5.
        if (drawn.width() > width() || drawn.height() > height())
            drawn.scale(QSizeF(width(), height()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - drawn.width()) / 2.0, (height() - drawn.height()) / 2.0), drawn);
        if (!isEnabled())
            p.setOpacity(0.5);
        p.drawPixmap(target, image, QRectF(image.rect()));
        // Ends the dimming of a disabled image, so the title is drawn at full opacity.
        p.setOpacity(1.0);
    }
    const QString title = alternate && !m_alternateTitle.isEmpty() ? m_alternateTitle : text();
    if (title.isEmpty())
        return;
    // The alternate font and colour go with the alternate title; the normal title keeps its own
    // look even while pressed.
    const bool useAlternateLook = alternate && !m_alternateTitle.isEmpty();
    p.setFont(useAlternateLook && m_hasAlternateFont ? m_alternateFont : font());
    p.setPen(useAlternateLook && m_alternateColor.isValid() ? m_alternateColor : palette().color(QPalette::ButtonText));
    p.drawText(rect().adjusted(2, 0, -2, 0), int(m_titleAlignment | Qt::AlignVCenter) | Qt::TextSingleLine, title);
}
