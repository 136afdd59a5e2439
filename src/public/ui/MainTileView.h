#pragma once

#include <QWidget>

// The main panel: "main-panel－mid" tiled from the top edge.
class MainTileView : public QWidget
{
    Q_OBJECT
public:
    explicit MainTileView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
