#pragma once

#include <QWidget>

// The selected-row background inside a cell, drawn from "selectlist-mid"; tag 99.
class RightCellSelectView : public QWidget
{
    Q_OBJECT
public:
    explicit RightCellSelectView(QWidget *parent = nullptr);
    int tag() const { return 99; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
