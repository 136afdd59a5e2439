#pragma once

#include <QString>

// Where the system-wide "/Applications" and "/Library" folders are read. Tests
// and benchmarks move them under a folder of their own, as RealHome moves the
// home folder.
class SystemRoot
{
public:
    // The override followed by "/Applications", else "/Applications".
    static QString applicationsPath();
    // The override followed by "/Library", else "/Library".
    static QString libraryPath();
    // An empty path removes the override.
    static void setOverride(const QString &root);
};
