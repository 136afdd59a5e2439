#pragma once

#include <QWidget>

// A list header bar: "list-control－2-mid" stretched over the view.
class TopTileView : public QWidget
{
    Q_OBJECT
public:
    explicit TopTileView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
