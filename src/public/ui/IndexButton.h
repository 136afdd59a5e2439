#pragma once

#include "public/ui/ImageButton.h"

// A button that carries a row index (and a second number) to its action.
class IndexButton : public ImageButton
{
    Q_OBJECT
public:
    explicit IndexButton(QWidget *parent = nullptr);

    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    qint64 select() const { return m_select; }
    void setSelect(qint64 select) { m_select = select; }

private:
    qint64 m_index = 0;
    qint64 m_select = 0;
};
