#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <QWidget>

// A window that asks to be repainted every 40 ms and paints a large blended
// fill each time, as the status readout's ring does: Qt's painting splits
// such a fill over its global thread pool and the main thread waits for the
// parts. It records when it painted, so a test sees whether the window kept
// painting while work ran on other threads.
class RepaintProbe : public QWidget
{
public:
    RepaintProbe();

    // Forgets the paints so far; the measures start from now.
    void restart();
    int paints() const { return int(m_times.size()); }
    // The longest time without a paint since restart(), up to now.
    qint64 longestGapMs() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    QList<qint64> m_times;
};
