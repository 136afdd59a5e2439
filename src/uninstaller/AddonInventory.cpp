/*
 * Builds AppItem rows for browser add-ons and other bundles from folder listings and the browsers'
 * JSON files, and takes entries out of Chrome's extension table. The Chrome rows start from the
 * folders on disk and look each one up in the settings table; the Firefox rows start from
 * extensions.json and check each named path against the disk. Relative paths from manifests, icon
 * references and archives pass through pathInside before a file is opened. The class holds no
 * state; what lasts between calls is the folder of cached Firefox icons, which parseSetting fills
 * and reads.
 */
#include "uninstaller/AddonInventory.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>

#include "platform/AliasFile.h"
#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/FileRewrite.h"
#include "platform/JunkFolderWalk.h"
#include "platform/OutsideFile.h"
#include "platform/ZipArchiveReader.h"
#include "public/CommonFunction.h"
#include "public/StringAddition.h"
#include "uninstaller/FirefoxProfiles.h"
#include "uninstaller/LeftoverSearch.h"
#include "uninstaller/UninstallFolders.h"

namespace {

// A missing or mistyped level reads as an empty object, so callers can look up identifiers without
// checking first.
QJsonObject chromeSettingsOf(const QJsonObject &document)
{
    return document.value(QStringLiteral("extensions")).toObject().value(QStringLiteral("settings")).toObject();
}

// Tells a missing table from an empty one, which chromeSettingsOf cannot. Both the listing and the
// removal use this to choose between the two preference files, so they settle on the same one.
bool hasChromeSettings(const QJsonObject &document)
{
    return document.value(QStringLiteral("extensions")).toObject().value(QStringLiteral("settings")).isObject();
}

// Far above any add-on's icon.
constexpr qint64 kIconCap = 16 * 1024 * 1024;

// The icon of an unpacked add-on copied into the cache; the cache path, or
// empty. The icon is the add-on's file: it is read through the outside-file
// reader, so a pipe or a device there is refused rather than waited on.
QString cacheIcon(const QString &icon, const QString &cached)
{
    if (icon.isEmpty())
        return QString();
    const OutsideFile::Result read = OutsideFile::read(icon, kIconCap);
    if (!read.ok)
        return QString();
    // The bytes reach the cached name only at commit(). A failed write therefore leaves no partial
    // file there, which matters because parseSetting takes an existing cache file as it is.
    QSaveFile out(cached);
    if (!out.open(QIODevice::WriteOnly) || out.write(read.bytes) != read.bytes.size() || !out.commit()) {
        ConsoleLog::log(QStringLiteral("Extensions: cannot write the icon cache %1").arg(cached));
        return QString();
    }
    return cached;
}

// The entry of an add-on archive that iconPath would pick once unpacked.
QString archiveIconEntry(const ZipArchiveReader &zip, const QJsonValue &iconURL)
{
    if (zip.contains(QStringLiteral("icon.png")))
        return QStringLiteral("icon.png");
    if (iconURL.isNull() || !iconURL.isString())
        return QString();
    QString reference = iconURL.toString();
    reference.remove(QStringLiteral("chrome://"));
    const QStringList parts = reference.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() > 1) {
        QString rest = reference;
        rest.remove(parts.first());
        const QString name = QDir::cleanPath(QStringLiteral("x/") + rest).mid(2);
        if (zip.contains(name))
            return name;
    }
    const QString last = parts.isEmpty() ? QString() : parts.last();
    QString found;
    for (const ZipArchiveReader::Entry &entry : zip.entries()) {
        // The loop does not stop at a match, so the last entry with this file name wins, the same
        // rule as in searchFile.
        if (!entry.isFolder && !last.isEmpty() && QFileInfo(entry.name).fileName() == last)
            found = entry.name;
    }
    return found;
}

// Unpacks only the icon entry of an add-on archive into a fresh temporary
// folder and caches it. An archive holding any unsafe entry gives no icon.
QString cacheArchiveIcon(const QString &archive, const QJsonValue &iconURL, const QString &cached)
{
    ZipArchiveReader zip(archive);
    if (!zip.isOpen() || zip.rejectedCount() > 0)
        return QString();
    const QString entry = archiveIconEntry(zip, iconURL);
    if (entry.isEmpty())
        return QString();
    const std::optional<QByteArray> bytes = zip.read(entry, kIconCap);
    if (!bytes)
        return QString();
    // The folder is deleted when this goes out of scope, so the icon has to be copied into the
    // cache before the function returns.
    QTemporaryDir unpacked;
    if (!unpacked.isValid())
        return QString();
    // The entry's name comes from the archive, so it is checked like any other foreign path before
    // a file is created under it.
    const QString target = AddonInventory::pathInside(unpacked.path(), entry);
    if (target.isEmpty() || !QDir().mkpath(QFileInfo(target).path()))
        return QString();
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size())
        return QString();
    // Closing flushes the buffered bytes; cacheIcon opens the file again by its path and could
    // otherwise read it short.
    out.close();
    // Only the chosen entry was unpacked, so iconPath has a single file to find here.
    return cacheIcon(AddonInventory::iconPath(unpacked.path(), iconURL), cached);
}
} // namespace

// An unreadable file, broken JSON and a document whose top level is an array all give the same
// empty object. Callers see "no such key" and need no error path of their own.
QJsonObject AddonInventory::jsonObject(const QString &path, ScannedIdentity *read)
{
    const OutsideFile::Result file = read ? FileRewrite::read(path, read) : OutsideFile::read(path);
    if (!file.ok)
        return {};
    // The JSON reader refuses bytes that are not UTF-8, so a damaged file
    // still reads as nothing while real files with non-ASCII text read.
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes);
    return document.isObject() ? document.object() : QJsonObject();
}

AppItemList AddonInventory::safariExtensions()
{
    const QString folder = UninstallFolders::safariExtensionsFolder();
    AppItemList items;
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
        // The whole name is searched, not just its extension, and case is ignored.
        if (!entry.name.contains(QLatin1String("afariextz"), Qt::CaseInsensitive))
            continue;
        AppItemPtr item = AppItem::create();
        item->setPath(folder + QLatin1Char('/') + entry.name);
        item->setName(StringAddition::lastComponentWithoutExtension(entry.name));
        item->setImage(QStringLiteral("extension_icon"));
        item->setSize(entry.size);
        items.append(item);
    }
    return items;
}

// An identifier that is not in the table, or has no manifest there, gives an empty name, and
// chromeExtensions leaves such a folder out.
QString AddonInventory::chormeExtensionName(const QString &identifier, const QJsonObject &settings)
{
    const QJsonValue name
        = settings.value(identifier).toObject().value(QStringLiteral("manifest")).toObject().value(QStringLiteral("name"));
    return name.isString() ? name.toString() : QString();
}

// Tries the version folders in listing order and returns the first message text that is not empty.
// When none has one, the raw "__MSG_" name comes back, so the extension is still listed.
QString AddonInventory::chromeExtensionDisplayName(const QString &folder, const QString &identifier, const QJsonObject &settings)
{
    const QString name = chormeExtensionName(identifier, settings);
    // A localised name is "__MSG_key__", its text in the default locale's messages.json.
    if (!name.startsWith(QLatin1String("__MSG_")) || !name.endsWith(QLatin1String("__")) || name.size() <= 8)
        return name;
    // The markers take 6 characters in front and 2 behind: "__MSG_appName__" has 15, so mid(6, 7)
    // gives "appName". The size test above keeps the key from being empty.
    const QString key = name.mid(6, name.size() - 8);
    const QJsonValue manifestLocale
        = settings.value(identifier).toObject().value(QStringLiteral("manifest")).toObject().value(QStringLiteral("default_locale"));
    for (const JunkFolderWalk::Entry &version : JunkFolderWalk::list(folder + QLatin1Char('/') + identifier)) {
        if (!version.isDir || version.isLink)
            continue;
        const QString versionFolder = folder + QLatin1Char('/') + identifier + QLatin1Char('/') + version.name;
        // Starts again from the preferences' locale for each version, so a locale read from one
        // version's manifest.json does not carry over to the next.
        QJsonValue locale = manifestLocale;
        if (!locale.isString()) {
            const QString manifest = pathInside(versionFolder, QStringLiteral("manifest.json"));
            locale = manifest.isEmpty() ? QJsonValue() : jsonObject(manifest).value(QStringLiteral("default_locale"));
        }
        // The locale becomes one folder name below _locales, so a value with a slash is refused.
        if (!locale.isString() || locale.toString().isEmpty() || locale.toString().contains(QLatin1Char('/')))
            continue;
        const QString file = pathInside(versionFolder, QStringLiteral("_locales/") + locale.toString() + QStringLiteral("/messages.json"));
        if (file.isEmpty())
            continue;
        const QJsonObject messages = jsonObject(file);
        // Chrome matches message keys without regard to case.
        for (auto it = messages.begin(); it != messages.end(); ++it) {
            if (it.key().compare(key, Qt::CaseInsensitive) != 0)
                continue;
            const QJsonValue text = it.value().toObject().value(QStringLiteral("message"));
            if (text.isString() && !text.toString().isEmpty())
                return text.toString();
        }
    }
    return name;
}

// Prefers the icon keyed "128" and otherwise takes the first key. Keys are ordered as text, not as
// numbers: of "48" and "256" the first is "256".
QString AddonInventory::chormeExtensionIconpath(const QString &identifier, const QJsonObject &settings)
{
    const QJsonObject icons
        = settings.value(identifier).toObject().value(QStringLiteral("manifest")).toObject().value(QStringLiteral("icons")).toObject();
    const QJsonValue large = icons.value(QStringLiteral("128"));
    if (large.isString())
        return large.toString();
    if (icons.isEmpty())
        return QString();
    const QJsonValue first = icons.begin().value();
    return first.isString() ? first.toString() : QString();
}

AppItemList AddonInventory::chromeExtensions()
{
    const QString profile = UninstallFolders::chromeProfileFolder();
    const QString folder = profile + QStringLiteral("/Extensions");
    QJsonObject document = AddonInventory::jsonObject(profile + QStringLiteral("/Preferences"));
    // The second file is read only when the first has no settings table; an empty table in the
    // first one still counts.
    if (!hasChromeSettings(document))
        document = AddonInventory::jsonObject(profile + QStringLiteral("/Secure Preferences"));
    const QJsonObject settings = chromeSettingsOf(document);

    AppItemList items;
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
        const QString name = chromeExtensionDisplayName(folder, entry.name, settings);
        if (name.isEmpty())
            continue;
        AppItemPtr item = AppItem::create();
        item->setPath(folder + QLatin1Char('/') + entry.name);
        item->setName(name);
        item->setChromExtension(true);
        const QString relative = chormeExtensionIconpath(entry.name, settings);
        if (relative.isEmpty()) {
            // With no icon named in the manifest, the row gets the extension folder's own path as
            // its image.
            item->setImage(item->path());
        } else {
            // The manifest's icon path is relative to a version folder, so each one is tried until
            // the icon turns up as a regular file.
            for (const JunkFolderWalk::Entry &version : JunkFolderWalk::list(item->path())) {
                if (!version.isDir || version.isLink)
                    continue;
                const QString icon = pathInside(item->path() + QLatin1Char('/') + version.name, relative);
                JunkFolderWalk::Entry found;
                if (!icon.isEmpty() && JunkFolderWalk::entryAt(icon, &found) && found.isRegular) {
                    item->setImage(icon);
                    break;
                }
            }
        }
        // Reached with an empty image when the manifest names an icon but no version folder holds
        // it.
        if (item->image().isEmpty())
            item->setImage(QStringLiteral("extension_icon"));
        // Measures the whole extension folder, so several versions side by side are counted
        // together.
        item->setSize(CommonFunction::directorySize(item->path()));
        items.append(item);
    }
    return items;
}

QString AddonInventory::firefoxSettingPath()
{
    return FirefoxProfiles::defaultProfile();
}

// Turns the add-on list of one profile into rows. An entry without a path, with a path outside the
// profile or with nothing on disk is skipped; a missing name, size or icon only leaves that field
// at its default.
AppItemList AddonInventory::parseSetting(const QString &profile)
{
    const QJsonArray addons
        = AddonInventory::jsonObject(profile + QStringLiteral("/extensions.json")).value(QStringLiteral("addons")).toArray();
    const QString cache = UninstallFolders::firefoxIconCacheFolder();
    // The folder has to exist before the first icon is cached, as QSaveFile does not create it.
    QDir().mkpath(cache);
    AppItemList items;
    for (const QJsonValue &value : addons) {
        const QJsonObject addon = value.toObject();
        // Current Firefox writes the add-on's file as "path".
        QJsonValue descriptorValue = addon.value(QStringLiteral("descriptor"));
        if (!descriptorValue.isString())
            descriptorValue = addon.value(QStringLiteral("path"));
        if (!descriptorValue.isString())
            continue;
        const QString descriptor = descriptorValue.toString();
        if (descriptor.isEmpty())
            continue;
        // The file names the add-on's path; removal follows it, so only a
        // path inside the profile is believed.
        if (!descriptorInside(profile, descriptor)) {
            ConsoleLog::log(QStringLiteral("Extensions: Firefox add-on path \"%1\" lies outside the profile; skipped").arg(descriptor));
            continue;
        }
        if (!LeftoverSearch::existsAt(descriptor))
            continue;
        AppItemPtr item = AppItem::create();
        item->setPath(descriptor);
        const QJsonValue name = addon.value(QStringLiteral("defaultLocale")).toObject().value(QStringLiteral("name"));
        item->setName(name.isString() ? name.toString() : QString());
        const QJsonValue size = addon.value(QStringLiteral("size"));
        // JSON numbers are read as doubles, hence the cast; anything that is not a number counts
        // as 0 bytes.
        item->setSize(size.isDouble() ? static_cast<qint64>(size.toDouble()) : 0);

        const QJsonValue iconURL = addon.value(QStringLiteral("iconURL"));
        // The hash turns the add-on's path into a plain file name without slashes, and the same
        // path leads to the same cache file on the next call.
        const QString cached = cache + QLatin1Char('/') + StringAddition::MD5(descriptor) + QStringLiteral(".png");
        QString icon;
        // A cached icon is used without opening the add-on. Otherwise "xpi" in the file name
        // decides whether it is read as an archive or as an unpacked folder.
        if (QFileInfo::exists(cached))
            icon = cached;
        else if (!QFileInfo(descriptor).fileName().contains(QLatin1String("xpi"), Qt::CaseInsensitive))
            icon = cacheIcon(iconPath(descriptor, iconURL), cached);
        else
            icon = cacheArchiveIcon(descriptor, iconURL, cached);
        item->setImage(icon.isEmpty() ? QStringLiteral("extension_icon") : icon);
        items.append(item);
    }
    return items;
}

// The profile is compared in its cleaned form, since the cut below relies on the length of that
// text.
bool AddonInventory::descriptorInside(const QString &profile, const QString &descriptor)
{
    const QString folder = QDir::cleanPath(profile);
    if (folder.isEmpty() || !QDir::isAbsolutePath(descriptor) || !CommonFunction::isSubPath2(descriptor, folder))
        return false;
    // Cuts off the folder and its slash: with "/p/ab", 5 characters long, "/p/ab/extensions/x"
    // becomes "extensions/x".
    const QString relative = descriptor.mid(folder.size() + 1);
    // Putting the two halves together must give the descriptor again, which shows that the cut
    // fell in the right place. A ".." is refused even where it cancels out, as in
    // "extensions/../extensions/x".
    return !pathInside(folder, relative).isEmpty() && QDir::cleanPath(folder + QLatin1Char('/') + relative) == QDir::cleanPath(descriptor)
        && !relative.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// Works on the text first, then on the disk: "a/../b.png" becomes "b.png" and passes, while
// "a/../../b.png" becomes "../b.png" and is refused.
QString AddonInventory::pathInside(const QString &folder, const QString &relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(QLatin1Char('\\')))
        return QString();
    const QString clean = QDir::cleanPath(relative);
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")) || clean == QLatin1String("."))
        return QString();
    QString path = folder;
    for (const QString &part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        JunkFolderWalk::Entry entry;
        // A part that does not exist is no reason to refuse: cacheArchiveIcon asks for a file it
        // has yet to create. A returned path may thus name nothing, and callers that need a file
        // must check. The folder itself is not tested for being a link.
        if (JunkFolderWalk::entryAt(path, &entry) && entry.isLink)
            return QString();
    }
    return path;
}

// Tries three places in turn: icon.png at the top of the folder, the path in the reference without
// its first part, and last any file in the tree with the reference's file name. archiveIconEntry
// follows the same order, so a change here belongs there too.
QString AddonInventory::iconPath(const QString &folder, const QJsonValue &iconURL)
{
    JunkFolderWalk::Entry entry;
    const auto isFile
        = [&entry](const QString &path) { return !path.isEmpty() && JunkFolderWalk::entryAt(path, &entry) && entry.isRegular; };
    const QString plain = folder + QStringLiteral("/icon.png");
    if (isFile(plain))
        return plain;
    if (iconURL.isNull() || !iconURL.isString())
        return QString();
    QString reference = iconURL.toString();
    reference.remove(QStringLiteral("chrome://"));
    const QStringList parts = reference.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() > 1) {
        QString rest = reference;
        rest.remove(parts.first());
        // pathInside refuses absolute paths, so the slash left in front by the removed first part
        // has to go.
        while (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        const QString candidate = pathInside(folder, rest);
        if (isFile(candidate))
            return candidate;
    }
    return parts.isEmpty() ? QString() : searchFile(folder, parts.last());
}

// Walks the tree with its own stack instead of recursion and always to the end, as a later match
// replaces an earlier one. Linked folders are not entered, so a link back to a parent cannot make
// the walk endless.
QString AddonInventory::searchFile(const QString &folder, const QString &fileName)
{
    QString found;
    QStringList stack = {folder};
    while (!stack.isEmpty()) {
        const QString current = stack.takeLast();
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(current)) {
            const QString path = current + QLatin1Char('/') + entry.name;
            if (entry.isDir && !entry.isLink)
                stack.append(path);
            else if (entry.name == fileName)
                found = path;
        }
    }
    return found;
}

// Alias files count as links here, so search lists neither kind.
bool AddonInventory::isSymbolLink(const QString &path)
{
    JunkFolderWalk::Entry entry;
    return (JunkFolderWalk::entryAt(path, &entry) && entry.isLink) || AliasFile::isAliasFile(path);
}

// Measures the bundle before returning, so the call takes as long as walking its folder does.
AppItemPtr AddonInventory::commonAppitem(const QString &bundlePath)
{
    AppItemPtr item = LeftoverSearch::appItem(bundlePath);
    item->setIsSelected(AppItem::None);
    item->setName(StringAddition::lastComponentWithoutExtension(bundlePath));
    item->setSize(CommonFunction::directorySize(bundlePath));
    return item;
}

AppItemList AddonInventory::search(const QStringList &folders, const QString &key)
{
    AppItemList items;
    for (const QString &folder : folders) {
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
            const QString path = folder + QLatin1Char('/') + entry.name;
            // The extension only has to contain the key, with case respected: "pref" matches
            // "Demo.prefPane", and an empty key would match every entry.
            if (!StringAddition::pathExtension(entry.name).contains(key) || isSymbolLink(path))
                continue;
            items.append(commonAppitem(path));
        }
    }
    return items;
}

bool AddonInventory::cleanChromExtension(const QStringList &identifiers)
{
    if (identifiers.isEmpty())
        return true;
    const QString profile = UninstallFolders::chromeProfileFolder();
    QString file = profile + QStringLiteral("/Preferences");
    // Belongs to the file that was read last. When the second file is read, both this and the path
    // change together, and replace() needs them as a pair.
    ScannedIdentity read;
    QJsonObject document = AddonInventory::jsonObject(file, &read);
    if (!hasChromeSettings(document)) {
        file = profile + QStringLiteral("/Secure Preferences");
        document = AddonInventory::jsonObject(file, &read);
        // Without an extensions object there is nothing to take out, which counts as success.
        if (!document.value(QStringLiteral("extensions")).isObject())
            return true;
    }
    QJsonObject extensions = document.value(QStringLiteral("extensions")).toObject();
    QJsonObject settings = extensions.value(QStringLiteral("settings")).toObject();
    bool changed = false;
    for (const QString &identifier : identifiers) {
        if (settings.contains(identifier)) {
            settings.remove(identifier);
            changed = true;
        }
    }
    // Chrome may be running: leave its file alone unless an entry goes.
    if (!changed)
        return true;
    // The two objects are copies of parts of the document, so the edited table goes back into its
    // parent first and the parent then into the document. In the other order the edit would be
    // lost.
    extensions.insert(QStringLiteral("settings"), settings);
    document.insert(QStringLiteral("extensions"), extensions);
    QString why;
    if (FileRewrite::replace(file, read, QJsonDocument(document).toJson(QJsonDocument::Compact), &why))
        return true;
    ConsoleLog::log(QStringLiteral("Extensions: %1 stays as it was, %2").arg(FileName::display(file), why));
    return false;
}
