#pragma once

#include <QList>
#include <QWidget>

#include "memory/MemoryData.h"

class ColorView;
class QLabel;

// The legend under the memory bar: one swatch in the bar's colour, a name
// and the amount for each segment (wired, active, inactive, compressed).
class MemoryColorVC : public QWidget
{
    Q_OBJECT
public:
    explicit MemoryColorVC(QWidget *parent = nullptr);

    void setData(const MemoryData &data);

    ColorView *colorView(int i) const { return m_swatches.value(i); }
    QLabel *sizeText(int i) const { return m_sizes.value(i); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<ColorView *> m_swatches;
    QList<QLabel *> m_names;
    QList<QLabel *> m_sizes;
};
