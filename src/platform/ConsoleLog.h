#pragma once

#include <QString>

// The console log: one line per message on standard error, which the
// application appends to "console.log" in its Documents folder at start.
class ConsoleLog
{
public:
    static void log(const QString &message);
    // Appends standard error to the file; false when it cannot be opened.
    static bool redirectTo(const QString &filePath);
};
