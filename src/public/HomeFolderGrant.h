#pragma once

#include <QString>

// The one-time grant of the home folder: which choice counts as the home
// folder, and the bookmark kept under "searchLocationKey".
class HomeFolderGrant
{
public:
    static const char *const bookmarkKey; // "searchLocationKey"

    // The home folder itself or a folder above it; path components are
    // compared whole, so "/ho" is not above "/home/u".
    static bool accepts(const QString &chosen, const QString &home);

    // Makes a bookmark of the folder, resolves it again, stores it and writes
    // the defaults to disk. Returns the resolved folder as a file URL text,
    // or an empty text when no bookmark could be made (an earlier one then stays).
    static QString storeBookmark(const QString &folder);
};
