#pragma once

#include "public/ui/TableRowView.h"

// The row of the settings tables: a selected row is filled with the flat
// selection blue in the regular highlight style; other styles keep the
// application's own selection.
class SettingTableRowView : public TableRowView
{
    Q_OBJECT

public:
    explicit SettingTableRowView(QWidget *parent = nullptr);

protected:
    void drawSelection(QPainter &painter, const QRect &dirty) override;
};
