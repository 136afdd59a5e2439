#pragma once

#include "public/ui/TableRowView.h"

// The date heading row of a grouped list, drawn from "list-control-date".
class DateTableRowView : public TableRowView
{
    Q_OBJECT
public:
    explicit DateTableRowView(QWidget *parent = nullptr);

protected:
    void drawBackground(QPainter &painter, const QRect &dirty) override;
};
