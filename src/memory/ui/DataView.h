#pragma once

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

// The bar graph of a sampler's history: one vertical line a sample, oldest
// at the left, growing up from the bottom. The owner keeps the history and
// calls update() after each sample; the view reads it on every paint.
class DataView : public QWidget
{
    Q_OBJECT
public:
    explicit DataView(QWidget *parent = nullptr);

    using DataSource = std::function<QList<double>()>;
    void setDataSource(DataSource source) { m_dataSource = std::move(source); }
    void setMax(float max) { m_max = max; }
    void setHight(float hight) { m_hight = hight; }
    void setDelta(float delta) { m_delta = delta; }
    // Without a colour nothing is drawn.
    void setColor(const QColor &color) { m_color = color; }
    float max() const { return m_max; }
    float hight() const { return m_hight; }
    float delta() const { return m_delta; }
    QColor color() const { return m_color; }
    bool isRetina() const { return m_isRetina; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isRetina = false;
    float m_max = 0;
    float m_hight = 0;
    float m_delta = 0;
    DataSource m_dataSource;
    QColor m_color;
};
