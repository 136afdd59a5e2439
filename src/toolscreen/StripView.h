#pragma once

#include <QColor>
#include <QWidget>

// A bar of fixed height with a dark line along one edge; every child widget
// fills it, so the bar shows whichever of its pages is visible.
class StripView : public QWidget
{
public:
    StripView(int height, const QColor &fill, bool lineOnTop);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_lineOnTop;
    QWidget *m_line;
};
