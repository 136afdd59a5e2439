#pragma once

#include <QWidget>

// A white pane with corners rounded by 6.
class WhiteViewWithCorn : public QWidget
{
    Q_OBJECT
public:
    explicit WhiteViewWithCorn(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
