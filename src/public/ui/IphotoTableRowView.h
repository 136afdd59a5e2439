#pragma once

#include <QString>

#include "public/ui/TableRowView.h"

// A row of a photo list: white and light rows alternate, each drawn in three
// slices; the selection is blue while the list has the focus, grey otherwise.
class IphotoTableRowView : public TableRowView
{
    Q_OBJECT
public:
    explicit IphotoTableRowView(QWidget *parent = nullptr);

    qint64 row() const { return m_row; }
    void setRow(qint64 row);

    // The image-name prefix of the background ("list2-white-" or "list2-black-")
    // and of the selection ("list-select-" with or without "-nokey1").
    QString backgroundPrefix() const;
    QString selectionSuffix() const;

protected:
    void drawBackground(QPainter &painter, const QRect &dirty) override;
    void drawSelection(QPainter &painter, const QRect &dirty) override;

private:
    qint64 m_row = 0;
};
