#pragma once

#include <QDateTime>
#include <QString>

// A file's times, looked up by the bytes of its name (FileName::encode), a
// link not followed. Invalid dates where there is nothing at the path or the
// file system keeps no such time.
//
// Threads: any thread.
class FileTimes
{
public:
    static QDateTime birth(const QString &path);
    static QDateTime modified(const QString &path);
    // The birth time, else the modification time.
    static QDateTime birthOrModified(const QString &path);
};
