/*
 * Decides by string comparison which folder entries, launch agents and Dock tiles belong to an
 * application; only programInsideBundle also looks at the disk. The matchers for folder entries
 * turn away the Library's own folder names and then share a few tests, above all namesIdentifier,
 * so a change there shifts many answers at once. claimedByOther and installedElsewhere are
 * separate questions that the matchers do not ask, so a caller has to combine them. The one thing
 * kept between calls is the constant set of folder names.
 */
#include "uninstaller/LeftoverMatch.h"

#include <QDir>
#include <QSet>
#include <QStringList>
#include <algorithm>

#include "platform/JunkFolderWalk.h"
#include "public/CommonFunction.h"

namespace {
const QSet<QString> &wellKnownFolders()
{
    // Built on the first call and then only read; C++ guards the initialisation of a local static,
    // so several workers may get here at once.
    static const QSet<QString> names = [] {
        const QStringList list = {
            "Library",
            "Preferences",
            "Caches",
            "Containers",
            "Group Containers",
            "Application Support",
            "Application Scripts",
            "CrashReporter",
            "Saved Application State",
            "Logs",
            "DiagnosticReports",
            "StartupItems",
            "LaunchDaemons",
            "LaunchAgents",
            "Documentation",
            "Applications",
            "Safari",
            "Mail",
            "Mail Downloads",
            "Cookies",
            "Keychains",
            "Fonts",
            "Frameworks",
            "Extensions",
            "PreferencePanes",
            "Internet Plug-Ins",
            "Input Methods",
            "Keyboard Layouts",
            "Services",
            "Sounds",
            "Spelling",
            "Widgets",
            "Printers",
            "Favorites",
            "Calendars",
            "Messages",
            "Mobile Documents",
            "HTTPStorages",
            "WebKit",
            "Autosave Information",
            "Saved Searches",
            "ColorSync",
            "Colors",
            "Audio",
            "Assistants",
            "Compositions",
            "Screen Savers",
            "Scripts",
            "Accounts",
            "Components",
            "Developer",
            "Receipts",
            "Security",
            "Updates",
            "QuickLook",
            "Spotlight",
            "Sync Services",
            "Filesystems",
            "Bundles",
            "Contextual Menu Items",
            "Metadata",
            "iTunes",
            "Trash",
            "Temp",
            "tmp",
        };
        QSet<QString> set;
        // Lowered because isWellKnownFolderName lowers its argument too; names in the list may
        // therefore be written in any case.
        for (const QString &name : list)
            set.insert(name.toLower());
        return set;
    }();
    return names;
}

// An index outside the text counts as a boundary, so callers may pass -1 or the position just past
// the end.
bool isLetterOrDigit(const QString &text, qsizetype index)
{
    return index >= 0 && index < text.size() && text.at(index).isLetterOrNumber();
}

bool endsWithApp(const QString &component)
{
    // A component that is just ".app" has four characters and is not taken for a bundle.
    return component.size() > 4 && component.endsWith(QLatin1String(".app"), Qt::CaseInsensitive);
}

bool longEnough(const QString &needle)
{
    return needle.size() >= LeftoverMatch::kMinimumLooseLength;
}

bool matchesWordTests(const QString &entry, const QString &bundleID, const QString &word)
{
    if (LeftoverMatch::namesIdentifier(entry, bundleID))
        return true;
    if (longEnough(word) && entry.contains(word + QLatin1Char('_')))
        return true;
    // Equality needs no minimum length: the word "Qt" matches the entry "Qt", while "Qt_cache"
    // fails the length test above.
    return !word.isEmpty() && entry == word;
}
} // namespace

bool LeftoverMatch::isWellKnownFolderName(const QString &name)
{
    return wellKnownFolders().contains(name.toLower());
}

bool LeftoverMatch::containsNeedle(const QString &name, const QString &needle)
{
    // The length test also keeps out the empty needle, which QString::contains finds in every
    // name.
    return longEnough(needle) && name.contains(needle);
}

bool LeftoverMatch::containsWord(const QString &name, const QString &word)
{
    if (!longEnough(word))
        return false;
    // Goes on after an occurrence that is not a whole word: in "Notesy Notes" the "Notes" at 0 is
    // followed by "y", but the one at 7 has a space before it and the end after it.
    for (qsizetype at = name.indexOf(word); at >= 0; at = name.indexOf(word, at + 1)) {
        if (!isLetterOrDigit(name, at - 1) && !isLetterOrDigit(name, at + word.size()))
            return true;
    }
    return false;
}

bool LeftoverMatch::namesIdentifier(const QString &name, const QString &bundleID, Qt::CaseSensitivity cs)
{
    if (!longEnough(bundleID) || !name.startsWith(bundleID, cs))
        return false;
    const qsizetype end = bundleID.size();
    // startsWith ensures the name is at least as long as the identifier, and the size test comes
    // first, so at(end) stays in range. For "org.mozilla.firefox" (19 characters),
    // "org.mozilla.firefox.plist" matches; "org.mozilla.firefoxnightly" and "org.mozilla.firefox."
    // do not.
    return name.size() == end || (name.at(end) == QLatin1Char('.') && name.size() > end + 1);
}

bool LeftoverMatch::namesApplication(const QString &name, const QString &appName)
{
    if (appName.isEmpty())
        return false;
    return name == appName || (longEnough(appName) && name.contains(appName + QLatin1Char('_'))) || containsWord(name, appName);
}

// Meant for entries that already match the application. With "com.foo.app" here and
// "com.foo.app.helper" installed, "com.foo.app.helper.plist" fits both by namesIdentifier and goes
// to the helper, while "com.foo.app.plist" is not claimed.
bool LeftoverMatch::claimedByOther(const QString &entry, const QString &bundleID, const QStringList &names, const QString &ownPath,
    const QList<InstalledApp> &installed, Qt::CaseSensitivity cs)
{
    const auto longerFormOf = [](const QString &longer, const QString &shorter, Qt::CaseSensitivity sensitivity) {
        // Strictly longer, so an application with an equal name or identifier claims nothing; an
        // empty one would otherwise be contained in every other.
        return !shorter.isEmpty() && longer.size() > shorter.size() && longer.contains(shorter, sensitivity);
    };
    const QString own = QDir::cleanPath(ownPath);
    for (const InstalledApp &other : installed) {
        // Without the test for an empty ownPath, an installed application with an empty path would
        // be taken for the application itself.
        if (!ownPath.isEmpty() && QDir::cleanPath(other.path) == own)
            continue;
        if (longerFormOf(other.bundleID, bundleID, cs) && namesIdentifier(entry, other.bundleID, cs))
            return true;
        // Names are compared with case whatever cs says. With "Notes" here and "Notes Pro"
        // installed, the entry "Notes Pro" is claimed.
        for (const QString &name : names) {
            if (longerFormOf(other.name, name, Qt::CaseSensitive) && namesApplication(entry, other.name))
                return true;
        }
    }
    return false;
}

bool LeftoverMatch::installedElsewhere(const QString &bundleID, const QString &ownPath, const QList<InstalledApp> &installed)
{
    const QString own = QDir::cleanPath(ownPath);
    // An empty identifier is refused first, as it would equal that of any installed application
    // without one.
    return !bundleID.isEmpty() && std::any_of(installed.begin(), installed.end(), [&](const InstalledApp &other) {
        return other.bundleID == bundleID && QDir::cleanPath(other.path) != own;
    });
}

bool LeftoverMatch::matchesCommon(const QString &entry, const QString &bundleID, const QString &word)
{
    if (isWellKnownFolderName(entry))
        return false;
    return matchesWordTests(entry, bundleID, word);
}

bool LeftoverMatch::matchesSupport(const QString &entry, const QString &bundleID, const QString &word)
{
    if (isWellKnownFolderName(entry))
        return false;
    // For "com.vendor.Editor" the short key is "Editor": "Editor Data" matches, "Editors" does
    // not.
    return matchesWordTests(entry, bundleID, word) || containsWord(entry, shortKey(bundleID));
}

QString LeftoverMatch::shortKey(const QString &bundleID)
{
    const QString last = bundleID.section(QLatin1Char('.'), -1);
    // "com.vendor.ab" ends in a part of two characters, too short for containsWord, so the whole
    // identifier is used; the same goes for an identifier ending in a dot.
    return last.size() >= 3 ? last : bundleID;
}

bool LeftoverMatch::isVendorFolder(const QString &entry, const QString &bundleID)
{
    // The search runs the other way here: the identifier has to hold the entry, as
    // "org.mozilla.firefox" holds "Mozilla". An empty entry would be held by every identifier.
    return !entry.isEmpty() && !isWellKnownFolderName(entry) && bundleID.contains(entry, Qt::CaseInsensitive);
}

bool LeftoverMatch::matchesPrivate(const QString &entry, const QString &bundleID)
{
    return !isWellKnownFolderName(entry) && namesIdentifier(entry, bundleID);
}

bool LeftoverMatch::matchesInstaller(const QString &fileName, const QString &appName)
{
    if (appName.isEmpty())
        return false;
    // Like containsWord but without the minimum length: "Go" matches "Go 1.dmg" and not
    // "Google.dmg".
    for (qsizetype at = fileName.indexOf(appName); at >= 0; at = fileName.indexOf(appName, at + 1)) {
        if (!isLetterOrDigit(fileName, at - 1) && !isLetterOrDigit(fileName, at + appName.size()))
            return true;
    }
    return false;
}

bool LeftoverMatch::isAgentFile(const QString &fileName)
{
    // A name of six characters is the bare suffix.
    if (!fileName.endsWith(QLatin1String(".plist")) || fileName.size() <= 6)
        return false;
    if (fileName == QLatin1String("com.apple.FolderActions.folders.plist"))
        return false;
    return !fileName.contains(QLatin1String("com.apple.AddressBook.ScheduledSync"), Qt::CaseInsensitive);
}

QString LeftoverMatch::agentProgram(const QVariantMap &agent)
{
    const QVariant program = agent.value(QStringLiteral("Program"));
    // A "Program" that is not a string is passed over in favour of the arguments.
    if (program.typeId() == QMetaType::QString)
        return program.toString();
    const QVariantList arguments = agent.value(QStringLiteral("ProgramArguments")).toList();
    // The result need not be the first argument: "/bin/sh" followed by
    // "/Applications/Foo.app/Contents/run" gives the second.
    for (const QVariant &argument : arguments) {
        if (argument.typeId() != QMetaType::QString)
            continue;
        const QString text = argument.toString();
        if (text.contains(QLatin1String(".app"), Qt::CaseInsensitive)
            || text.contains(QLatin1String("/Library/Application Support"), Qt::CaseInsensitive))
            return text;
    }
    return QString();
}

bool LeftoverMatch::agentBelongsByProgram(const QString &program, const QString &appPath)
{
    if (program.isEmpty() || appPath.isEmpty())
        return false;
    const QStringList parts = program.split(QLatin1Char('/'));
    // The program's folder: every component but the last.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        // The outermost bundle decides at once, so a helper in
        // "/Applications/Foo.app/Contents/Helper.app" counts for "/Applications/Foo.app". The
        // empty part before the leading slash restores that slash in the join.
        if (endsWithApp(parts.at(i)))
            return parts.mid(0, i + 1).join(QLatin1Char('/')) == appPath;
    }
    // With no bundle on the way, the folder itself has to be the application's path:
    // "/opt/tool/run" belongs to "/opt/tool".
    return parts.mid(0, parts.size() - 1).join(QLatin1Char('/')) == appPath;
}

bool LeftoverMatch::agentBelongsByName(const QString &fileName, const QString &bundleID)
{
    return namesIdentifier(fileName, bundleID, Qt::CaseInsensitive);
}

QString LeftoverMatch::vendorOf(const QString &identifier)
{
    const QStringList parts = identifier.split(QLatin1Char('.'));
    return parts.size() >= 3 ? parts.at(1) : QString();
}

bool LeftoverMatch::agentBelongsByVendor(
    const QString &label, const QString &bundleID, const QString &appName, const QList<InstalledApp> &installed)
{
    const QString vendor = vendorOf(bundleID);
    // vendorOf gives an empty string for fewer than three parts, which the length test stops;
    // otherwise two such identifiers would seem to share a vendor.
    if (!longEnough(vendor) || vendor == QLatin1String("apple") || vendorOf(label) != vendor)
        return false;
    // One other application of the vendor is enough to refuse, since the agent could be its own.
    return std::none_of(
        installed.begin(), installed.end(), [&](const InstalledApp &other) { return other.name != appName && other.company == vendor; });
}

QString LeftoverMatch::getAppPathFromExe(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QStringList parts = path.split(QLatin1Char('/'));
    // Drops trailing slashes, so "/A/Foo.app/" gives "/A/Foo.app"; one part is kept so that last()
    // stays valid.
    while (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    // Searched from the end, so the innermost bundle wins, unlike in agentBelongsByProgram.
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        if (endsWithApp(parts.at(i)))
            return parts.mid(0, i + 1).join(QLatin1Char('/'));
    }
    return path;
}

bool LeftoverMatch::programInsideBundle(const QString &program, const QString &bundlePath)
{
    if (program.isEmpty() || bundlePath.isEmpty() || !program.startsWith(QLatin1Char('/')))
        return false;
    // Has to be refused by text: "/A/Foo.app/../Bar" begins with the bundle's path but lies
    // outside it.
    for (const QString &part : program.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    if (!CommonFunction::isSubPath2(program, bundlePath))
        return false;
    JunkFolderWalk::Entry bundle;
    // The bundle has to exist as a real folder; a failed lookup answers false, so the program is
    // kept.
    if (!JunkFolderWalk::entryAt(bundlePath, &bundle) || bundle.isLink || !bundle.isDir)
        return false;
    const QString folder = program.left(program.lastIndexOf(QLatin1Char('/')));
    return JunkFolderWalk::isRealFolder(folder, bundlePath);
}

int LeftoverMatch::dockEntryIndex(const QVariantList &apps, const QString &key)
{
    if (key.isEmpty())
        return -1;
    for (qsizetype i = 0; i < apps.size(); ++i) {
        // Skipped elements still count, because removeDockEntry uses the result as a position in
        // the same list.
        if (apps.at(i).typeId() != QMetaType::QVariantMap)
            continue;
        // A missing "tile-data" becomes an empty map, whose values fail both type tests below.
        const QVariantMap tile = apps.at(i).toMap().value(QStringLiteral("tile-data")).toMap();
        const QVariant identifier = tile.value(QStringLiteral("bundle-identifier"));
        if (identifier.typeId() == QMetaType::QString && identifier.toString().compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
        const QVariant label = tile.value(QStringLiteral("file-label"));
        // Both keys are tried on one tile before the next, so an earlier tile with the label wins
        // over a later one with the identifier.
        if (label.typeId() == QMetaType::QString && label.toString().compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}
