/*
 * Declares a widget that keeps one colour and paints with it; the colour starts invalid, which
 * paints nothing.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A pane filled with its colour.
class ColorView : public QWidget
{
    Q_OBJECT
public:
    explicit ColorView(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
