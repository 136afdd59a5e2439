#pragma once

#include <QWidget>

// A plain horizontal bar: the share `currentProgress` of the width, filled
// orange from the left with square corners.
class SweepProgressView : public QWidget
{
    Q_OBJECT
public:
    explicit SweepProgressView(QWidget *parent = nullptr);

    float currentProgress() const { return m_currentProgress; }
    void updateProgrss(float progress);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_currentProgress = 0;
};
