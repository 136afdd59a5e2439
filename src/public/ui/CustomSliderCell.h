#pragma once

#include <QSlider>

// A horizontal slider drawn from images: the bar "zoom-slider" and the knob "slider-button".
class CustomSliderCell : public QSlider
{
    Q_OBJECT
public:
    explicit CustomSliderCell(QWidget *parent = nullptr);

    QRect barRect() const;
    QRect knobRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
