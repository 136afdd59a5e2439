#pragma once

#include <QWidget>

// The fade laid over the bottom of the removing list: "removinglist-mask" stretched.
class MaskView : public QWidget
{
    Q_OBJECT
public:
    explicit MaskView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
