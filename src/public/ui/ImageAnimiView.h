#pragma once

#include "public/ui/ImageView.h"

class QTimer;

// The searching spinner: turns its image 3 degrees clockwise every 0.01 s.
class ImageAnimiView : public ImageView
{
    Q_OBJECT
public:
    explicit ImageAnimiView(QWidget *parent = nullptr);

    // Angle in degrees, negative clockwise.
    qint64 index() const { return m_index; }
    // Degrees a tick turns (3 unless told) and the image shown while turning
    // ("searchhing-icon" unless told).
    void setStep(int degrees) { m_step = degrees; }
    void setBusyImageName(const QString &name) { m_busyImageName = name; }
    void startAnimi();
    void stopAnimi();
    bool isAnimating() const { return m_timer != nullptr; }
    // One timer tick.
    void tick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_index = 0;
    int m_step = 3;
    QString m_busyImageName;
    QTimer *m_timer = nullptr;
};
