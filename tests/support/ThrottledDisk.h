#pragma once

#include <QString>
#include <sys/types.h>

// A small ext4 disk of its own (an image on a loop device) mounted for one
// test, whose writes can be held to a few MB a second as a slow USB stick
// would; it goes, unmounted and detached, with the object. Where the machine
// cannot make one (no loop devices, no mount, no block throttle) made() is
// false and why() says what failed, for the test's skip.
class ThrottledDisk
{
public:
    ThrottledDisk(const QString &at, qint64 megabytes);
    ~ThrottledDisk();
    ThrottledDisk(const ThrottledDisk &) = delete;
    ThrottledDisk &operator=(const ThrottledDisk &) = delete;

    bool made() const { return m_mounted && !m_throttle.isEmpty(); }
    QString why() const { return m_why; }
    // Writes to the disk from now on go at most this fast; 0 lifts the limit.
    bool throttle(qint64 bytesPerSecond);
    // Everything written so far is on the image.
    void flush() const;

private:
    QString m_at;
    QString m_image;
    QString m_device;
    QString m_throttle; // the block throttle's file for this device
    dev_t m_number = 0;
    bool m_mounted = false;
    QString m_why;
};
