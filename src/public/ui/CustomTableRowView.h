#pragma once

#include "public/ui/TableRowView.h"

// A row of a right-hand result list, drawn from "list-right" and, selected,
// "list-right-select".
class CustomTableRowView : public TableRowView
{
    Q_OBJECT
public:
    explicit CustomTableRowView(QWidget *parent = nullptr);

    // Kept for the list controller.
    qint64 row() const { return m_row; }
    void setRow(qint64 row) { m_row = row; }
    bool low() const { return m_low; }
    void setLow(bool low) { m_low = low; }
    bool last() const { return m_last; }
    void setLast(bool last) { m_last = last; }

protected:
    void drawBackground(QPainter &painter, const QRect &dirty) override;
    void drawSelection(QPainter &painter, const QRect &dirty) override;

private:
    qint64 m_row = 0;
    bool m_low = false;
    bool m_last = false;
};
