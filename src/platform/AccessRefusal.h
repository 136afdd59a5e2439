#pragma once

#include <QString>

// A removal or a look the system refused for want of permission: every tool
// names it with the same words, whether the item itself, its folder or an
// entry inside it was refused.
class AccessRefusal
{
public:
    // EACCES or EPERM.
    static bool is(int error);
    // Why the item stayed (a key of the language tables).
    static QString reason() { return QStringLiteral("Moravel has no permission to remove it"); }
};
