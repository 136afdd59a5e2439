/*
 * Reads add-on data from browser profiles and takes single extensions out of Chrome's settings.
 * The Chrome readers choose between two preference files by asking whether the first holds a
 * settings table, and the removal makes the same choice, so it edits the table the scan read. The
 * Firefox reader joins the listed add-ons with the files present on disk.
 */
#include "Adware/AdwareJson.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "platform/ConsoleLog.h"
#include "platform/FileRewrite.h"
#include "platform/JunkFolderWalk.h"
#include "uninstaller/AddonInventory.h"

namespace {
const QString kExtensions = QStringLiteral("extensions");
const QString kSettings = QStringLiteral("settings");

bool isSingleComponent(const QString &name)
{
    // Any ".." inside the name is refused, not just a name that is exactly "..": "a..b" fails too.
    // A null character is refused because file calls would end the path there.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}
} // namespace

QJsonObject AdwareJson::readObject(const QString &path)
{
    return AddonInventory::jsonObject(path);
}

QJsonObject AdwareJson::chromeSettingsOf(const QJsonObject &document)
{
    return document.value(kExtensions).toObject().value(kSettings).toObject();
}

bool AdwareJson::hasChromeSettings(const QJsonObject &document)
{
    // Tells an empty table from a missing one, which chromeSettingsOf() gives back alike. An empty
    // table in "Preferences" therefore still counts and stops the fall back to "Secure
    // Preferences".
    return document.value(kExtensions).toObject().value(kSettings).isObject();
}

QJsonObject AdwareJson::chromeSettings(const QString &profile)
{
    const QJsonObject preferences = readObject(profile + QStringLiteral("/Preferences"));
    if (hasChromeSettings(preferences))
        return chromeSettingsOf(preferences);
    return chromeSettingsOf(readObject(profile + QStringLiteral("/Secure Preferences")));
}

QList<AdwareJson::FirefoxAddon> AdwareJson::firefoxAddons(const QString &profile)
{
    const QJsonArray addons = readObject(profile + QStringLiteral("/extensions.json")).value(QStringLiteral("addons")).toArray();
    QList<FirefoxAddon> result;
    for (const QJsonValue &value : addons) {
        const QJsonObject addon = value.toObject();
        const QJsonValue name = addon.value(QStringLiteral("defaultLocale")).toObject().value(QStringLiteral("name"));
        const QJsonValue identifier = addon.value(QStringLiteral("id"));
        if (!name.isString() || name.toString().isEmpty() || !identifier.isString())
            continue;
        // The id names a file inside the profile: one component, never "..".
        if (!isSingleComponent(identifier.toString()))
            continue;
        const QString path = profile + QStringLiteral("/extensions/") + identifier.toString() + QStringLiteral(".xpi");
        JunkFolderWalk::Entry entry;
        if (!JunkFolderWalk::entryAt(path, &entry))
            continue;
        // A later add-on of the same name replaces only the path, so the entry keeps its place in
        // the order. One whose file is missing was skipped above and replaces nothing.
        const auto same = std::find_if(result.begin(), result.end(), [&name](const FirefoxAddon &a) { return a.name == name.toString(); });
        if (same != result.end())
            same->path = path;
        else
            result.append({name.toString(), path});
    }
    return result;
}

bool AdwareJson::removeChromeExtension(const QString &profile, const QString &identifier)
{
    QString target = profile + QStringLiteral("/Preferences");
    ScannedIdentity read;
    QJsonObject document = AddonInventory::jsonObject(target, &read);
    if (!hasChromeSettings(document)) {
        target = profile + QStringLiteral("/Secure Preferences");
        // The identity is read again together with the document, so target, document and identity
        // all belong to the same file when the replacement is made.
        document = AddonInventory::jsonObject(target, &read);
        if (!document.value(kExtensions).isObject())
            return true;
    }
    QJsonObject extensions = document.value(kExtensions).toObject();
    QJsonObject settings = extensions.value(kSettings).toObject();
    // Objects taken out of a JSON document are copies. The changed table has to be put back into
    // its parent, and the parent into the document, or the removal would be lost.
    settings.remove(identifier);
    extensions.insert(kSettings, settings);
    document.insert(kExtensions, extensions);

    // Only over the file that was read: one another program put under its
    // name meanwhile is never written over.
    QString why;
    const bool written = FileRewrite::replace(target, read, QJsonDocument(document).toJson(QJsonDocument::Compact), &why);
    if (!written)
        ConsoleLog::log(QStringLiteral("Adware: could not rewrite %1, %2").arg(target, why));
    return written;
}
