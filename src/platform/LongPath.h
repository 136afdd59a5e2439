#pragma once

#include <QByteArray>

// Paths longer than the system accepts in one call (PATH_MAX) are common in
// deep trees: these open them a piece at a time, each piece relative to the
// folder the last one opened.
class LongPath
{
public:
    // A folder opened for listing, its last component not followed when it
    // is a link (as open(2) with O_NOFOLLOW); -1 with errno on failure.
    static int openFolder(const QByteArray &path);
};
