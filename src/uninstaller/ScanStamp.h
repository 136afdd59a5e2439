#pragma once

#include <QString>
#include <optional>

#include "platform/JunkFolderWalk.h"

// What a listed file or folder was when it was found: its kind, device and
// inode, and for anything but a folder its size and time. Removal goes ahead
// only while the path still holds that entry, so a file edited, replaced by a
// folder or a link, or reached through a parent that became a link to another
// folder after the scan stays where it is.
class ScanStamp
{
public:
    ScanStamp() = default;
    // The entry at the path now (never followed); unset when nothing is there.
    static ScanStamp of(const QString &path);
    static ScanStamp of(const JunkFolderWalk::Entry &entry);

    bool isSet() const { return m_entry.has_value(); }
    // The path holds the recorded entry; true when nothing was recorded.
    bool stillAt(const QString &path) const;

private:
    std::optional<JunkFolderWalk::Entry> m_entry;
};
