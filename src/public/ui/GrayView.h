#pragma once

#include <QWidget>

// A light grey pane (grey 246).
class GrayView : public QWidget
{
    Q_OBJECT
public:
    explicit GrayView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
