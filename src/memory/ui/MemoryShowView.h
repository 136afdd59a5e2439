#pragma once

#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

#include "memory/MemoryData.h"

// The four-segment memory bar: wired, active, inactive and compressed, in
// the first four gauge colours. Draws nothing until it has a reading whose
// counts add up to more than 0.
class MemoryShowView : public QWidget
{
    Q_OBJECT
public:
    explicit MemoryShowView(QWidget *parent = nullptr);

    void setData(const MemoryData &data);
    std::optional<MemoryData> dataSource() const { return m_dataSource; }
    const QList<QColor> &colors() const { return m_colors; }
    void setColors(const QList<QColor> &colors) { m_colors = colors; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<MemoryData> m_dataSource;
    QList<QColor> m_colors;
};
