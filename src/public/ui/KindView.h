#pragma once

#include <QColor>
#include <QWidget>

// The share bar of a progress-table row: fills share x width in its colour,
// never narrower than 4 points for a positive share. Its tag is always 101.
class KindView : public QWidget
{
    Q_OBJECT
public:
    explicit KindView(QWidget *parent = nullptr);

    float currentProgress() const { return m_currentProgress; }
    void setCurrentProgress(float share);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int tag() const { return 101; }
    // Width the bar fills now.
    int filledWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_currentProgress = 0;
    QColor m_color;
};
