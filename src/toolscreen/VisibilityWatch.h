#pragma once

#include <QObject>
#include <functional>

// Reports the show and hide of the widgets it is installed on, so that a
// container can follow them (a bar that shows only while one of its parts is).
class VisibilityWatch : public QObject
{
public:
    VisibilityWatch(QObject *parent, std::function<void()> changed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_changed;
};
