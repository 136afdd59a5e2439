#pragma once

#include <QString>

// A reason a page shows for an item, in the interface language. A fixed
// reason is a key of the string tables; a reason built around the system's
// words (SystemReason: "it cannot be looked at: Permission denied") is said
// with both parts looked up, the part around them where the tables know it;
// a note built as the item went (what another disk did not keep) is said in
// the page's words around the names it carries, which stay as they are.
class ReasonText
{
public:
    static QString localized(const QString &english);
};
