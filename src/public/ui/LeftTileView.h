#pragma once

#include <QWidget>

// The tool list's panel: "main-leftpanel" tiled from the top edge.
class LeftTileView : public QWidget
{
    Q_OBJECT
public:
    explicit LeftTileView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
