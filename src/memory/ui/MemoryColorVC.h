#pragma once

#include <QWidget>
#include <array>

#include "memory/MemoryData.h"

class ColorView;
class QLabel;

// The legend of the memory bar: one swatch and one compact size a segment,
// in the bar's order (wired, active, inactive, compressed).
class MemoryColorVC : public QWidget
{
    Q_OBJECT
public:
    explicit MemoryColorVC(QWidget *parent = nullptr);

    void setData(const MemoryData &data);
    QLabel *sizeText(int i) const { return m_sizeText[size_t(i)]; }
    ColorView *colorView(int i) const { return m_colorView[size_t(i)]; }

private:
    std::array<ColorView *, 4> m_colorView{};
    std::array<QLabel *, 4> m_sizeText{};
};
