#pragma once

#include <QWidget>

// A content background: "background－mid" tiled from the top edge.
class TileView : public QWidget
{
    Q_OBJECT
public:
    explicit TileView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
