#pragma once

#include <QWidget>

// A fade from the panel colour to clear, right to left; a little lighter while selected.
class RightMaskView : public QWidget
{
    Q_OBJECT
public:
    explicit RightMaskView(QWidget *parent = nullptr);

    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    QColor baseColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
};
