#pragma once

#include <QString>
#include <sys/types.h>

// An ext4 disk in an image file, mounted through a loop device and mounted
// again through another one, as a reboot may number the same disk anew
// (USB, LUKS, device-mapper). Where images cannot be made or mounted (no
// mkfs.ext4, no loop devices, not root), made() or mount() is false and the
// test skips. Unmounted and detached when it goes.
class LoopDisk
{
public:
    LoopDisk(const QString &image, int megabytes = 32);
    ~LoopDisk();
    LoopDisk(const LoopDisk &) = delete;
    LoopDisk &operator=(const LoopDisk &) = delete;

    bool made() const { return m_made; }
    // Mounts the disk at `at` (made when missing) through a loop device it
    // was never on while mounted before; false when it cannot.
    bool mount(const QString &at);
    void unmount();
    // The device number the mounted disk has.
    dev_t device() const;

private:
    int attach();

    QString m_image;
    QString m_at;
    bool m_made = false;
    bool m_mounted = false;
    int m_loop = -1;
};
