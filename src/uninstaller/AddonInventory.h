#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include "uninstaller/AppItem.h"

class ScannedIdentity;

// Reads which add-ons are installed: bundles in the library folders, Safari
// extension archives, Chrome's extension folders and preferences, and the
// add-ons of Firefox's profile in use with their icons. Paths that the
// browsers' files name are believed only inside the profile they belong to.
class AddonInventory
{
public:
    // The Safari extension archives, unmeasured rows.
    static AppItemList safariExtensions();
    // The Chrome extensions the preferences name, with their icons and sizes.
    static AppItemList chromeExtensions();

    // The profile in use (see FirefoxProfiles); empty when none.
    static QString firefoxSettingPath();
    // The add-ons of the profile's "extensions.json".
    static AppItemList parseSetting(const QString &profile);
    static QString chormeExtensionName(const QString &identifier, const QJsonObject &settings);
    // The name as Chrome shows it: a "__MSG_key__" name is looked up in the
    // default locale's messages of the extension's folder under `folder`;
    // the manifest's name as it is when that fails.
    static QString chromeExtensionDisplayName(const QString &folder, const QString &identifier, const QJsonObject &settings);
    // A browser's JSON file read through OutsideFile; empty when unreadable.
    // With `read`, read for a rewrite (FileRewrite::read), which *read then
    // holds the file as read for.
    static QJsonObject jsonObject(const QString &path, ScannedIdentity *read = nullptr);
    // The manifest's icon path, relative to a version folder; empty when none.
    static QString chormeExtensionIconpath(const QString &identifier, const QJsonObject &settings);
    // The icon file of an add-on folder for its "iconURL"; empty when none.
    static QString iconPath(const QString &folder, const QJsonValue &iconURL);
    // The last file named `fileName` under the folder, links not followed.
    static QString searchFile(const QString &folder, const QString &fileName);
    // The bundles one level inside the folders whose extension holds the key.
    static AppItemList search(const QStringList &folders, const QString &key);
    static AppItemPtr commonAppitem(const QString &bundlePath);
    static bool isSymbolLink(const QString &path);
    // An add-on path of extensions.json that lies below the profile folder,
    // with no ".." and no link on the way from the profile to it.
    static bool descriptorInside(const QString &profile, const QString &descriptor);
    // The relative path lexically inside the folder, through no link; empty
    // for an absolute path, a ".." that leads out, or a link on the way.
    static QString pathInside(const QString &folder, const QString &relative);

    // Takes the identifiers out of Chrome's extension table, only over the
    // file that was read (FileRewrite). False when a file needed rewriting
    // and could not be written.
    static bool cleanChromExtension(const QStringList &identifiers);
};
