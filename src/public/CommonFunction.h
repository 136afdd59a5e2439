#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Small stateless services every tool uses: size, memory and date texts, path
// tests, folder sizes, the reduction of chosen folders, and a few text helpers.
// Safe to call from any thread. Sizes are decimal (1 KB = 1000 bytes); memory
// figures are counts of 4096-byte pages.
class CommonFunction
{
public:
    // Byte counts as text ("%.2f GB", "%.1f MB", "%.1f KB", "%lld B"; "0.0 KB"
    // for n <= 0). The quotients are computed in single precision.
    static QString getSizeString(qint64 n);
    // The same with wider gaps before the unit, for column layouts.
    static QString getSizeString2(qint64 n);
    // The number and the unit of getSizeString, for two separate labels.
    static QString getSizeString4(qint64 n);
    static QString getSizeString5(qint64 n);

    // Page counts as text.
    static QString getMemorySizeString(double pages);
    static QString getMemorySizeString7(double pages);
    static QString getMemorySizeString4(double pages);
    static QString getMemorySizeString8(double pages);
    // Whole numbers; the gigabyte figure is rounded up to a multiple of 4.
    static QString getMemorySizeString9(qint64 pages);

    // "yyyy-MM-dd" and "MM/dd/yyyy" in the local time zone.
    static QString dateStr(const QDateTime &date);
    static QString dateStr2(const QDateTime &date);
    // Local midnight of a "yyyy-MM-dd" text; an invalid date when it does not match.
    static QDateTime date(const QString &text);
    // Medium date and time style of the current locale (abbreviated month, seconds).
    static QString dateToString(const QDateTime &date);
    // The modification time, else the birth time; invalid when neither is
    // known. Never the access time: any read moves it.
    static QDateTime lastOpenDate(const QString &path);

    // The minor number of the system version setting (SystemVersion); the
    // "After" tests are true from the next minor release on (10.8, 10.9, 10.10).
    static int osVersion();
    static bool osVersionAfter10_7();
    static bool osVersionAfter10_8_2();
    static bool osVersionAfter10_9();

    static QString homePath();
    // Rewrites the process's own home folder to the real home folder where a
    // path begins with it. On Linux the two differ only when HOME was pointed
    // elsewhere; otherwise the path comes back unchanged.
    static QString switchStandboxPath(const QString &path);

    // n, except that an empty file counts as 1000 bytes.
    static qint64 getDiskFileSize(qint64 n);
    // The total size of the tree below the folder (JunkFolderWalk::packageSize).
    // Links are counted by their own size and never followed, folders on
    // another disk not at all; a file or a missing path gives 0.
    static qint64 directorySize(const QString &folder);

    // Application bundles and image files, as the desktop's file types tell
    // them (UtiTypes); a path whose type cannot be told is neither. isApp and
    // isReallyApp are one test under two names.
    static bool isApp(const QString &path);
    static bool isReallyApp(const QString &path);
    static bool isImageFile(const QString &path);
    static bool isPackage(const QString &path);
    static bool isAlias(const QString &path);
    // The target of an alias file, or a null string when it does not resolve.
    static QString aliasPath(const QString &path);
    // A name of at least two characters that begins with ".".
    static bool hiddenFile(const QString &name);

    // Whether path lies in folder, comparing whole path components; isSubPath
    // also counts the folder itself, isSubPath2 does not. Everything lies in "/".
    static bool isSubPath(const QString &path, const QString &folder);
    static bool isSubPath2(const QString &path, const QString &folder);
    // The paths in order, without those inside another kept path. Equal paths are all kept.
    static QStringList removePathForDuplicate(const QStringList &paths);

    // Whether the interface language is Japanese (the language table's "lag").
    static bool isJa();

    // Shows a user notification titled with the interface text of "Scan
    // Completed"; the second form uses that text as a format for the tool
    // name. Nothing is sent before 10.9 (osVersionAfter10_8_2).
    static void sendNotification(const QString &text);
    static void sendNotification(const QString &text, const QString &type);

    // Switches the start-at-login helper (Quillet). Switching off does nothing
    // while the user default "Kestrune" or "Login" is on, since those features
    // still need it. Failures go to the console log.
    static void startAutoRelease(bool flag);

    // One name per running process.
    static QStringList getBSDProcessList();
    // Whether a memory helper ("Purgewell" or "purgelite") is running.
    static bool hasMemoryCleaning();

    // "zh_CN" -> "zh", "en-US" -> "en", anything else unchanged.
    static QString switchLanguage(const QString &code);
    static QString uppercaseFirstChar(const QString &text);
    // One MD5 over the UTF-8 bytes of every string in order, lower-case hex.
    static QString addMD5(const QStringList &strings);
};
