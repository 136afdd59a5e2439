#pragma once

#include <QWidget>

// A grey 163 outline around the view.
class RoundView : public QWidget
{
    Q_OBJECT
public:
    explicit RoundView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
