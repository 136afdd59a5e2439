#pragma once

#include <QColor>
#include <QWidget>

// The outline shown round a drop area while something is dragged over it.
// It lets mouse and drag events through to the area beneath.
class BounceView : public QWidget
{
    Q_OBJECT
public:
    explicit BounceView(QWidget *parent = nullptr);

    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_bgColor = QColor(57, 57, 62);
};
