#pragma once

#include <QWidget>

// The second kind of switch track: a pill in grey-blue.
class SwitchBkView2 : public QWidget
{
    Q_OBJECT
public:
    explicit SwitchBkView2(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
