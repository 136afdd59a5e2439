#pragma once

#include <QPointer>
#include <QWidget>

#include "public/ProgressCreep.h"

class QTimer;
class ProgressView;
class ScrollProgressView;

// The progress bar of every tool screen: every 0.1 s the drawn fraction creeps
// by `speed` toward the target `progress`, and the timer stops by itself at 1.0.
// Screens set a small speed and a target below 1 while work runs, then a large
// speed and the target 1.0 when it ends.
class ProgereeParentView : public QWidget
{
    Q_OBJECT
public:
    explicit ProgereeParentView(QWidget *parent = nullptr);

    float progress() const { return m_creep.progress; }
    void setProgress(float progress);
    float speed() const { return m_creep.speed; }
    void setSpeed(float speed);
    // The drawn fraction.
    float currentProgress() const { return m_creep.current; }

    // Drawn fraction back to 0; starts the 0.1 s timer unless it runs.
    void startAnimi();
    // One timer tick.
    using QWidget::update;
    void update(QTimer *timer);
    bool isAnimating() const { return m_timer != nullptr; }

    // Held for the screens that place them; this view never drives them.
    ProgressView *prgressView() const { return m_prgressView; }
    void setPrgressView(ProgressView *view) { m_prgressView = view; }
    ScrollProgressView *scrollProgressView() const { return m_scrollProgressView; }
    void setScrollProgressView(ScrollProgressView *view) { m_scrollProgressView = view; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void stopTimer();

    ProgressCreep m_creep;
    QTimer *m_timer = nullptr;
    QPointer<ProgressView> m_prgressView;
    QPointer<ScrollProgressView> m_scrollProgressView;
};
