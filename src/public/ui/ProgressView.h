#pragma once

#include <QPixmap>
#include <QWidget>

#include "public/ProgressCreep.h"

// A bar of three images (left cap, stretched middle, right cap) stepped by its owner.
class ProgressView : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressView(QWidget *parent = nullptr);

    float progress() const { return m_creep.progress; }
    void setProgress(float progress) { m_creep.progress = progress; }
    float speed() const { return m_creep.speed; }
    void setSpeed(float speed) { m_creep.speed = speed; }
    float currentProgress() const { return m_creep.current; }
    void setCurrentProgress(float current);

    // Current back to 0.
    void startAnimi();
    // One step toward the target (the owner's timer calls it).
    void updateStep();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProgressCreep m_creep;
    QPixmap m_leftImage;
    QPixmap m_centerImage;
    QPixmap m_rightImage;
};
