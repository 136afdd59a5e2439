#pragma once

#include <QMutex>

// Whether anything wrote into an open file since the watch began, as the
// system tells each write, truncation or copy into it (inotify). A rename, a
// link or Moravel's own exchange of names is no write, though each moves the
// change time; and that time cannot tell a write made just before such an
// exchange, which sets it anew.
//
// Threads: any thread.
class WriteWatch
{
public:
    // Watches the file open as `fd`; watching() is false where the system
    // cannot (no instance left, no read permission, no /proc).
    explicit WriteWatch(int fd);
    ~WriteWatch();
    WriteWatch(const WriteWatch &) = delete;
    WriteWatch &operator=(const WriteWatch &) = delete;

    bool watching() const { return m_queue >= 0; }
    // Whether a write reached the file since the watch began, or a notice
    // may have been lost (the queue overflowed, the watch ended). True when
    // not watching.
    bool written() const;

private:
    int m_queue = -1;
    mutable QMutex m_lock;
    mutable bool m_written = false;
};
