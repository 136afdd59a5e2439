#pragma once

#include <QDateTime>
#include <QtGlobal>

class UserDefaults;

// The running total of bytes cleaned in all runs, with the date and size of
// the last clean ("totleCleanKey", "lastCleanDate", "lastCleanSize").
class CleanTotal
{
public:
    // The stored total, 0 when none is stored.
    static qint64 load(const UserDefaults &defaults);
    // Adds the bytes of one clean, stores the three keys and writes them to disk;
    // returns the new total. A clean of 0 bytes still rewrites all three.
    static qint64 add(UserDefaults &defaults, qint64 total, qint64 bytes, const QDateTime &now = QDateTime::currentDateTime());
};
