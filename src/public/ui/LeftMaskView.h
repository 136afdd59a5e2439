#pragma once

#include <QWidget>

// A fade from the panel colour to clear, left to right; a little lighter while selected.
class LeftMaskView : public QWidget
{
    Q_OBJECT
public:
    explicit LeftMaskView(QWidget *parent = nullptr);

    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    QColor baseColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
};
