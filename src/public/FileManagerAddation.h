#pragma once

#include <QString>

// Every file walk starts from the real home folder, never from whatever the
// process environment claims is home.
class FileManagerAddation
{
public:
    // The home folder from the password database (see RealHome); never empty.
    static QString homePath();
    // homePath() + "/Library".
    static QString libPath();
};
