#pragma once

#include <QWidget>

// Swallows mouse presses, so clicks never reach what lies behind it.
class MouseView : public QWidget
{
    Q_OBJECT
public:
    explicit MouseView(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
