#pragma once

#include <QPixmap>
#include <QWidget>

// A striped texture that slides left, stepped by its owner.
class ScrollProgressView : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollProgressView(QWidget *parent = nullptr);

    float xPos() const { return m_xPos; }
    void startAnimi();
    // One step: 2 points to the left, back to the start every 22 steps.
    void updateStep();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_xPos = 0;
    QPixmap m_image;
};
