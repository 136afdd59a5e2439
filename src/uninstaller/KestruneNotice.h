#pragma once

#include "uninstaller/AppItem.h"

// What the Trash watcher needs of its notice window. The window lives in the
// widget library and is made through the factory the shell hands the watcher;
// every call comes on the main thread.
class KestruneNotice
{
public:
    virtual ~KestruneNotice() = default;

    // Offers the records (their leftovers total `total` bytes): the sentence,
    // the list in the offer state, and the slide in to the top right corner.
    virtual void present(const AppItemList &records, qint64 total) = 0;
    // Brings the window to the front and gives it the focus.
    virtual void orderFront() = 0;
    // Slides the window out over the right edge.
    virtual void slideOut() = 0;
    // Closes the window; it may be presented again later.
    virtual void closeNotice() = 0;
};
