#pragma once

#include <QDateTime>
#include <QString>

// Helpers the similar-photos tool shares: size, date and interval texts, the
// raw-extension tests, the partial-file MD5, and the tool's settings keys.
// Stateless; any thread. No key is registered with a default: every reader
// applies the default itself.
class SweepCommonFunction
{
public:
    // Grouping mode: 0 similarity (default), 1 exact copies, 2 capture time,
    // 3 capture time and similarity.
    static const QString kSweepModeKey;
    // Index 0-13 into the interval table (unset: 10 seconds).
    static const QString kSweepTimeKey;
    // Similarity level: 0 Low, 1 Medium (default), 2 High.
    static const QString kSimilarKey;
    // true: removed photos are deleted at once; false or unset: to the Trash.
    static const QString kRemoveImmediateKey;
    // Full paths never listed.
    static const QString kIgnoreListKey;
    // Upper-case extensions without the dot never listed.
    static const QString kExtensionKey;

    // Decimal sizes: "%.1f  GB", "%.1f  MB", "%.0f  KB", "%.1f  KB", "0  KB".
    static QString sizeToString(qint64 bytes);
    // The same without the spaces.
    static QString sizeToString2(qint64 bytes);
    // Medium date style, no time, current locale.
    static QString dateToString(const QDateTime &date);
    // Parses the metadata form "yyyy:MM:dd HH:mm:ss" (local time); invalid otherwise.
    static QDateTime stringToDate2(const QString &text);
    // The name itself when folder/name is free, else "stem n.ext" for the
    // first free n = 1, 2, ...
    static QString extendName(const QString &name, const QString &folder);
    // MD5 of at most three 4,096-byte blocks spread over the file, as 32
    // lower-case hex digits; empty for a missing, unreadable or empty file.
    static QString lazyMD5File(const QString &path);
    // Every file the folder walk finds counts as a photo.
    static bool isImageFile(const QString &path);
    // Raw types whose preview is made at discovery (case ignored).
    static bool isRowFile(const QString &extension);
    // Raw types whose preview is made when they join a group.
    static bool isRowFile2(const QString &extension);
    // Seconds of the interval table; 0 outside 0-13.
    static qint64 sweepTime(qint64 index);
    // The interval text in the interface language.
    static QString secondToString(qint64 seconds);
    static QString documentPath();
};
