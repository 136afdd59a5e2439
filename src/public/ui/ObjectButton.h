#pragma once

#include <QVariant>

#include "public/ui/ImageButton.h"

// A button that carries a model object to its action (not owned).
class ObjectButton : public ImageButton
{
    Q_OBJECT
public:
    explicit ObjectButton(QWidget *parent = nullptr);

    QVariant obj() const { return m_obj; }
    void setObj(const QVariant &obj) { m_obj = obj; }

private:
    QVariant m_obj;
};
