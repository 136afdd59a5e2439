#pragma once

#include <QWidget>

// The bottom control panel: "_control-panel－mid" tiled over the area to redraw, from its top.
class BottomTileView : public QWidget
{
    Q_OBJECT
public:
    explicit BottomTileView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
