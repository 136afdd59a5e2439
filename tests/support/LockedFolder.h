#pragma once

#include <QString>

// While it lives, nothing can be made in, removed from or moved out of the
// folder: no write permission, and for root, whom that does not stop, the
// immutable flag. locked() is false when the file system refuses the flag.
class LockedFolder
{
public:
    explicit LockedFolder(const QString &folder);
    ~LockedFolder();
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;

    bool locked() const { return m_locked; }
    // Unlocks before the end of the scope; false when that failed.
    bool unlock();

private:
    static bool set(const QString &folder, bool lock);

    QString m_folder;
    bool m_locked = false;
};
