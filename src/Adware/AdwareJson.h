#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The browser files the adware engine reads and edits: Chrome's
// "Preferences" and "Secure Preferences" and Firefox's "extensions.json".
// All are read as UTF-8 (localised add-on names are common) and only when
// they are regular files, so a pipe in their place never blocks a scan.
class AdwareJson
{
public:
    struct FirefoxAddon
    {
        QString name;
        // The profile's "extensions/<id>.xpi".
        QString path;
    };

    // The file's JSON object; empty when it is missing, not a regular file,
    // does not parse or is not an object.
    static QJsonObject readObject(const QString &path);
    // "extensions" -> "settings" of the document; empty when there is none.
    static QJsonObject chromeSettingsOf(const QJsonObject &document);
    static bool hasChromeSettings(const QJsonObject &document);
    // The extension table of the Chrome profile: from "Preferences", else
    // from "Secure Preferences".
    static QJsonObject chromeSettings(const QString &profile);

    // The add-ons of the Firefox profile's "extensions.json" whose file is
    // there, one per name (a later add-on of the same name takes the place of
    // the earlier one), in order of first appearance. An add-on without a
    // name or an id is passed over, and so is an id that is not a single
    // path component.
    static QList<FirefoxAddon> firefoxAddons(const QString &profile);

    // Takes the extension out of the Chrome profile's settings table and
    // writes the document back compact, only over the file that was read
    // (FileRewrite); every other key stays as it was. The table is "Preferences"'s
    // when it has one, else "Secure Preferences"'s (nothing is written when
    // that has no "extensions"). False only when a write failed.
    static bool removeChromeExtension(const QString &profile, const QString &identifier);
};
