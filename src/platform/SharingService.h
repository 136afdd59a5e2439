#pragma once

#include <QString>
#include <QStringList>

// The desktop's sharing services. The desktop has no built-in Twitter or
// Facebook service, so both report that they cannot perform and callers hide
// what would offer them.
class SharingService
{
public:
    enum class Kind { Twitter, Facebook };

    static bool canPerform(Kind kind);
    // False (and a console line) when the service is not there.
    static bool perform(Kind kind, const QStringList &items);
    static QString name(Kind kind);
};
