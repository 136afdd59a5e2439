#pragma once

#include <QString>

#include "platform/FileRemover.h"

// The default remover, but every item is taken away by someone else just
// before it looks (a browser clearing its own cache, say): the removal then
// finds nothing there and no caller may count the item as removed.
class VanishingRemover : public FileRemover
{
public:
    bool removeItem(const QString &path) override;
    int calls = 0;
};
