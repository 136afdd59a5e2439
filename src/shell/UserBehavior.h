#pragma once

#include <QString>
#include <QVariantMap>

// Usage counters: how often the user does certain things, kept in
// "userBehavior.plist" in the Documents folder and posted once per start as one
// JSON object to the maker's web host. The file is deleted before the post, so
// counting starts again from nothing after each report.
class UserBehavior
{
public:
    static QString plistPath();
    // Adds 1 to the key's count (creates the file with the key at 1).
    static void VtqUserAddBehaviorCountByKey2(const QString &key);
    // Sets the key's count to 1; leaves the file untouched when it already is 1.
    static void VtqUserCompareWhichModuleStatusByKey2(const QString &key);
    // Starts the report on the global queue and returns at once.
    static void VtqUserPostUserBehaviorDataToServer();
    // The hardware serial number, or a fixed placeholder.
    static QString getSerialNumber();

    // The report runs synchronously: reads the counters, deletes the file,
    // posts them. False when there was nothing to send or the post failed.
    static bool postReport();
    // The object the report sends: the counters plus "App Name", "Version", "UUID" and "Time".
    static QVariantMap reportObject(const QVariantMap &counters);
};
