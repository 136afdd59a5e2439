#pragma once

#include <QWidget>

// A grey 190 pane behind a list.
class TableRoundView : public QWidget
{
    Q_OBJECT
public:
    explicit TableRoundView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
