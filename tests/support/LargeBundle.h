#pragma once

#include <QString>

// An application bundle of many files, as a large application lies on disk:
// Contents/Info.plist, the executable in Contents/MacOS, and the rest spread
// over resource and framework folders a few levels deep.
class LargeBundle
{
public:
    // Writes the bundle at `path` ("Name.app") with `files` files in all,
    // the executable named after the bundle; answers `path`.
    static QString make(const QString &path, const QString &identifier, int files);
    // The executable make() writes.
    static QString executableOf(const QString &path);
    // Still what marks it as an application: Contents/Info.plist a regular
    // file and its executable there.
    static bool looksWhole(const QString &path);
    // The regular files below the path (links not followed).
    static int filesIn(const QString &path);
};
