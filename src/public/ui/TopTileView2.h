#pragma once

#include <QWidget>

// A navigation bar: "searchlist-navigation2" tiled from the top edge.
class TopTileView2 : public QWidget
{
    Q_OBJECT
public:
    explicit TopTileView2(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
