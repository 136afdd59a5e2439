#pragma once

#include <QImage>
#include <QTransform>

#include "public/ui/ImageView.h"

// An image view that draws its image around its centre through an affine
// transform; callers make a busy indicator of it by setting a fresh rotation
// on each timer tick.
class TransformedImageView : public ImageView
{
    Q_OBJECT
public:
    enum class FrameStyle { None = 0, Photo = 1, GrayBezel = 2, Groove = 3, Button = 4 };

    explicit TransformedImageView(QWidget *parent = nullptr);

    QTransform transform() const { return m_transform; }
    void setTransform(const QTransform &transform);
    FrameStyle frameStyle() const { return m_frameStyle; }
    void setFrameStyle(FrameStyle style);
    // Takes the frame style from a control's tag.
    void takeFrameStyleFrom(int tag);

    // The view's drawing into an image of its size, never clipped.
    QImage transformedImage() const;
    // The clip used when drawing on screen; empty for none.
    QRectF screenClip() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawImage(QPainter &painter) const;

    QTransform m_transform;
    FrameStyle m_frameStyle = FrameStyle::None;
};
