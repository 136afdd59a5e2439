#pragma once

#include <QString>

class QProcess;

// A clean of a large cache folder by the executable, for tests that act at
// the instant the folder has its private name (a signal, a second start).
class CleanUnderWay
{
public:
    static constexpr int folders = 200;
    static constexpr int filesEach = 300;

    // Many small files, quick to make: the clean takes a while.
    static void makeBigCache(const QString &folder);
    // Waits, while `moravel` runs, until an entry of `caches` has a private
    // name; false when the process ended first.
    static bool waitUntilHidden(QProcess &moravel, const QString &caches);
    // The files left in the folders of the cache folder.
    static int filesLeft(const QString &folder);
};
