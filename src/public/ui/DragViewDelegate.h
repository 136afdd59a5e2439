#pragma once

#include <QStringList>
#include <QUrl>

// What a drop target tells its owner. Every call-back is optional.
class DragViewDelegate
{
public:
    virtual ~DragViewDelegate() = default;
    // A drag the target takes came over it.
    virtual void enter() { }
    // That drag left without a drop.
    virtual void exit() { }
    // A drop: all dropped paths, then the first of them as a file URL.
    virtual void addFileFromDrag(const QStringList &paths) { Q_UNUSED(paths); }
    virtual void addURLFromDrag(const QUrl &url) { Q_UNUSED(url); }
};
