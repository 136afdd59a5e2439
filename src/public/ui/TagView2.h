#pragma once

#include <QWidget>

// A marker a controller finds inside a cell by its tag, 206.
class TagView2 : public QWidget
{
    Q_OBJECT
public:
    explicit TagView2(QWidget *parent = nullptr);
    TagView2(const QRect &frame, QWidget *parent);
    int tag() const { return 206; }
};
