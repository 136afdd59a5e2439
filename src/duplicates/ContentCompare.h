#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

#include "platform/ScannedIdentity.h"

// Reading file contents for the duplicate scan: the sampled key that sorts
// candidates cheaply, and the whole-content comparison that decides.
class ContentCompare
{
public:
    static constexpr qint64 kSample = 4096;

    // MD5 (lower-case hex) over at most three 4,096-byte reads at offsets
    // i * (S / N), N = min(S / 4096 + 1, 3). Null for an empty or unreadable file.
    // With `isAlias`, an alias file (found from the first sample's bytes)
    // gives no key and sets *isAlias. A wait for a descriptor (see
    // identicalSets) ends, with no key, once `stop` turns true.
    static QString sampledKey(const QString &path, bool *isAlias = nullptr, const std::atomic<bool> *stop = nullptr);

    // A cheap 64-bit hash of the first 4,096 bytes (the whole of a smaller
    // file) of a file that should hold `size` bytes: one read that tells
    // most files of one size apart before the sampled key reads three.
    // Nothing for an unreadable or shorter file; with `isAlias`, an alias
    // file gives nothing and sets *isAlias. A wait for a descriptor ends,
    // with nothing, once `stop` turns true.
    static std::optional<quint64> headHash(
        const QString &path, qint64 size, bool *isAlias = nullptr, const std::atomic<bool> *stop = nullptr);

    // Splits files that should all hold `size` bytes into sets of identical
    // content, by comparing their bytes side by side. Only sets of two or
    // more are returned, each in input order, ordered by their first member.
    // A file that cannot be read, or whose size is no longer `size`, joins
    // no set; nor does one that is no longer what `seen` (when given, one
    // per path) says the walk saw. Nothing is returned once `stop` turns true.
    //
    // Files are copies only when each was compared whole without changing:
    // its device, inode, size, modification and change times, read on the
    // open descriptor, are the same after the comparison as before it (read
    // by name once a file of a large set was closed after its read). A set
    // where one changed is compared once more; a file that changes again
    // joins no set. However large a set, it holds few files open at once; a
    // file that cannot be opened for want of descriptors is tried again for
    // a few seconds, until `stop` turns true.
    static QList<QList<int>> identicalSets(
        const QStringList &paths, qint64 size, const std::atomic<bool> *stop = nullptr, const QList<ScannedIdentity> &seen = {});

    // Tests: called on the comparing thread each time a part of a file has
    // been read, with its path and how many of its bytes were read so far;
    // an empty function takes it away.
    using ReadObserver = std::function<void(const QString &path, qint64 readSoFar)>;
    static void setReadObserver(ReadObserver observer);
};
