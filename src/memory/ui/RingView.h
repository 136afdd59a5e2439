#pragma once

#include <QWidget>

// The status-bar memory ring: a 3-point ring, faint all round, with the
// share in use drawn strongly from nine o'clock counter-clockwise. Selected,
// it is drawn in white for the highlighted status item.
class RingView : public QWidget
{
    Q_OBJECT
public:
    explicit RingView(QWidget *parent = nullptr);

    void setDegree(float degree);
    void setSelect(bool selected);
    float degree() const { return m_de; }
    bool isSelected() const { return m_se; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_de = 0;
    bool m_se = false;
};
