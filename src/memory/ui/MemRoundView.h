#pragma once

#include <QWidget>

// A grey rounded frame round the view's bounds, 3 points wide.
class MemRoundView : public QWidget
{
    Q_OBJECT
public:
    explicit MemRoundView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
