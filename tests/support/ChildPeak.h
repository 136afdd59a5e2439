#pragma once

#include <QString>

// Runs one test of this same test binary in a process of its own and
// measures the most memory that process held (its peak resident size, from
// the kernel when it ends): a bound like "under 1 GB" is then the child's own,
// not the test binary's peak so far. The child test is named DISABLED_...
// so that it runs only when asked for here; it starts from a fresh temporary
// home like every test and builds its own fixture.
//
// A file the child holds open after deleting it (where SQLite keeps its
// temporary data) is watched too: the largest one's size is kept, and a child
// whose file grows past `maxTempBytes` is ended there (the disk would fill).
struct ChildPeak
{
    bool ended = false; // within the time given; else it was killed
    bool passed = false; // it ran and passed
    long peakKilobytes = 0;
    qint64 largestTempBytes = 0; // the largest deleted file it held open
    QString output; // what it wrote, for the failure message

    // `test` is "Suite.DISABLED_Name".
    static ChildPeak run(const QString &test, int timeoutMs = 240000, qint64 maxTempBytes = qint64(256) * 1024 * 1024);
    // Whether a peak is Moravel's own: the address sanitizer's shadow memory
    // and quarantine of freed blocks come on top of it, so a memory bound is
    // only checked in ordinary builds.
    static constexpr bool peakIsMeaningful()
    {
#if defined(__SANITIZE_ADDRESS__)
        return false;
#elif defined(__has_feature)
        return !__has_feature(address_sanitizer);
#else
        return true;
#endif
    }
    // The largest deleted file in a temporary folder (SQLITE_TMPDIR, TMPDIR,
    // /var/tmp, /usr/tmp, /tmp) the process holds open now, in bytes.
    static qint64 largestDeletedFile(long pid);
};
