#pragma once

#include <QPixmap>
#include <QWidget>

class QTimer;

// The running strip under the popup's busy rows: a 200-point pattern that
// moves 10 points to the right every 0.1 s and starts over after 190.
// `mem` picks the memory pattern, else the system-clean one.
class MenuProgressView : public QWidget
{
    Q_OBJECT
public:
    explicit MenuProgressView(QWidget *parent = nullptr);

    void startAnimi();
    void endAnimi();
    void reset();
    // One timer tick.
    void update(QTimer *timer);
    using QWidget::update;

    long x() const { return m_x; }
    bool mem() const { return m_mem; }
    void setMem(bool mem) { m_mem = mem; }
    // Kept for the owner; not drawn.
    float progress() const { return m_progress; }
    void setProgress(float progress) { m_progress = progress; }
    float speed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    float currentProgress() const { return m_currentProgress; }
    void setCurrentProgress(float progress) { m_currentProgress = progress; }
    QPixmap centerImage() const { return m_centerImage; }
    void setCenterImage(const QPixmap &image) { m_centerImage = image; }
    QTimer *timer() const { return m_timer; }

    static QString patternName(bool mem);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void stopTimer();

    long m_x = 0;
    bool m_mem = false;
    float m_progress = 0;
    float m_speed = 0;
    float m_currentProgress = 0;
    QPixmap m_centerImage;
    QTimer *m_timer = nullptr;
};
