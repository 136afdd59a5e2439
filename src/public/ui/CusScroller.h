#pragma once

#include <QScrollBar>

// A scroller drawn as its knob alone: 8 points wide, rounded, grey 61.
class CusScroller : public QScrollBar
{
    Q_OBJECT
public:
    explicit CusScroller(QWidget *parent = nullptr);
    QRect knobRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
