#pragma once

#include <QWidget>

// The popup's background: a 68-point left column and the rest, each a
// vertical blue gradient, lighter at the top.
class MenuBgView : public QWidget
{
    Q_OBJECT
public:
    explicit MenuBgView(QWidget *parent = nullptr);

    static constexpr int kColumnWidth = 68;

protected:
    void paintEvent(QPaintEvent *event) override;
};
