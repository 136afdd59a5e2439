#pragma once

#include <QScrollArea>

// A scroll view whose wheel scrolling can be switched off. While `enable` is
// off (as it is at first) wheel events are dropped: the view does not move and
// no enclosing view gets them either.
class DisableScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit DisableScrollView(QWidget *parent = nullptr);

    bool enable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_enable = false;
};
