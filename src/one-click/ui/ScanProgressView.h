#pragma once

#include <QWidget>

class QTimer;

// The one-click page's creeping bar: every 0.1 s it adds its step to the
// drawn fraction until it reaches the target, then waits for the next one;
// drawn with the "progress-blue" pattern. Main thread only.
class ScanProgressView : public QWidget
{
    Q_OBJECT

public:
    explicit ScanProgressView(QWidget *parent = nullptr);

    float progress() const { return m_progress; }
    void setProgress(float progress) { m_progress = progress; }
    float speed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    float currentProgress() const { return m_currentProgress; }
    bool isAnimating() const { return m_timer != nullptr; }

    // From 0, ticking until the bar is full or stopped.
    void startAnimi();
    void stopAnimi();
    // Stopped and empty.
    void reset();
    // One tick.
    void update();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_progress = 0;
    float m_speed = 0;
    float m_currentProgress = 0;
    QTimer *m_timer = nullptr;
};
