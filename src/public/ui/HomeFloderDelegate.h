#pragma once

#include <QStringList>

// What the drop area hands its owner. The call-back is optional.
class HomeFloderDelegate
{
public:
    virtual ~HomeFloderDelegate() = default;
    // Paths dropped on the area or picked through its open panel.
    virtual void addPaths(const QStringList &paths) { Q_UNUSED(paths); }
};
