#pragma once

#include "public/ui/TableRowView.h"

// A row that shows its selection only while `enable` is set.
class EnableTableCellView : public TableRowView
{
    Q_OBJECT
public:
    explicit EnableTableCellView(QWidget *parent = nullptr);

    bool enable() const { return m_enable; }
    void setEnable(bool enable);

protected:
    void drawSelection(QPainter &painter, const QRect &dirty) override;

private:
    bool m_enable = false;
};
