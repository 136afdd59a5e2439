#pragma once

#include <QWidget>

// The blue highlight of an ignore-list row; tag 100.
class IgnoreLightView : public QWidget
{
    Q_OBJECT
public:
    explicit IgnoreLightView(QWidget *parent = nullptr);
    int tag() const { return 100; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
