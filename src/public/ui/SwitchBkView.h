#pragma once

#include <QWidget>

// The track of the switch control: a pill, blue while `active`, grey otherwise.
class SwitchBkView : public QWidget
{
    Q_OBJECT
public:
    explicit SwitchBkView(QWidget *parent = nullptr);

    bool active() const { return m_active; }
    // Shown at the next redraw.
    void setActive(bool active) { m_active = active; }
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_active = false;
};
