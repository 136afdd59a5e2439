#pragma once

#include <QWidget>

// A marker a controller finds inside a cell by its tag, 205.
class TagView : public QWidget
{
    Q_OBJECT
public:
    explicit TagView(QWidget *parent = nullptr);
    TagView(const QRect &frame, QWidget *parent);
    int tag() const { return 205; }
};
