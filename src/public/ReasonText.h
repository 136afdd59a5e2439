#pragma once

#include <QString>

// A reason a page shows for an item, in the interface language. A fixed
// reason is a key of the string tables; a note built as the item went (what
// another disk did not keep) is said in the page's words around the names it
// carries, which stay as they are.
class ReasonText
{
public:
    static QString localized(const QString &english);
};
