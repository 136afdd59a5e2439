#pragma once

#include <QWidget>

// The ignore-list background: grey 244 with a grey 193 outline.
class IgnoreBkView : public QWidget
{
    Q_OBJECT
public:
    explicit IgnoreBkView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
