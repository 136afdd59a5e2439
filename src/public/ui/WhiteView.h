#pragma once

#include <QWidget>

// A white pane.
class WhiteView : public QWidget
{
    Q_OBJECT
public:
    explicit WhiteView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
