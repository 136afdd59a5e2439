#pragma once

#include <QLabel>

// A text the mouse never hits: clicks fall through to the view behind it.
class NoMouseTextField : public QLabel
{
    Q_OBJECT
public:
    explicit NoMouseTextField(QWidget *parent = nullptr);
};
