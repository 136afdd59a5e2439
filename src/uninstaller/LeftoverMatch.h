#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Every rule that decides whether a file, a launch agent or a Dock entry is an
// application's. Names of applications, identifiers and agents are chosen by
// other people and removal may be permanent, so the rules lean towards
// offering too little:
// - an empty needle matches nothing, and a needle shorter than
//   kMinimumLooseLength only matches a name that equals it;
// - an entry named like one of the Library's own folders never matches;
// - an identifier matches a name that is the identifier or the identifier
//   followed by "." and more, never a longer identifier;
// - short keys and installer names match as whole words only;
// - an entry that a longer identifier or name of another installed
//   application names is that application's (claimedByOther).
// Matching is case-sensitive unless a rule says otherwise.
class LeftoverMatch
{
public:
    static constexpr int kMinimumLooseLength = 3;

    // A folder name the Library itself uses ("Preferences", "Caches", "Safari", ...), ignoring case.
    static bool isWellKnownFolderName(const QString &name);
    // `name` holds `needle`, which is long enough to match loosely.
    static bool containsNeedle(const QString &name, const QString &needle);
    // `name` holds `word` bounded on both sides by the name's start or end or
    // by a character that is neither a letter nor a digit; long enough only.
    static bool containsWord(const QString &name, const QString &word);

    // The one rule for identifiers: the name is the identifier, or the
    // identifier followed by "." and more ("org.mozilla.firefox.plist");
    // identifiers shorter than kMinimumLooseLength match nothing.
    static bool namesIdentifier(const QString &name, const QString &bundleID, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // The name is the application's name, or holds it as a whole word or
    // followed by "_".
    static bool namesApplication(const QString &name, const QString &appName);

    // The common Library folders: the name is the identifier's (namesIdentifier), or the word
    // followed by "_", or equals the word.
    static bool matchesCommon(const QString &entry, const QString &bundleID, const QString &word);
    // Application Support: as matchesCommon, or the short key as a whole word.
    static bool matchesSupport(const QString &entry, const QString &bundleID, const QString &word);
    // The last dot-separated part of the identifier when it has three
    // characters or more, else the whole identifier.
    static QString shortKey(const QString &bundleID);
    // A vendor folder of Application Support worth one level of search: its
    // name occurs in the identifier, ignoring case.
    static bool isVendorFolder(const QString &entry, const QString &bundleID);
    // The temporary folders: the name is the identifier's (namesIdentifier).
    static bool matchesPrivate(const QString &entry, const QString &bundleID);
    // An installer file whose name holds the application's name as a whole word.
    static bool matchesInstaller(const QString &fileName, const QString &appName);

    // A property list of the launch-agents folder that may belong to an
    // application (".plist", not one of the system's own).
    static bool isAgentFile(const QString &fileName);
    // "Program", else the first "ProgramArguments" element that names an
    // ".app" or "/Library/Application Support" (ignoring case); empty when none.
    static QString agentProgram(const QVariantMap &agent);
    // The program lies directly in the application: its folder, cut after the
    // first path component ending in ".app", is the application's path.
    static bool agentBelongsByProgram(const QString &program, const QString &appPath);
    // The property list's file name is the identifier's (namesIdentifier), ignoring case.
    static bool agentBelongsByName(const QString &fileName, const QString &bundleID);

    // An application found installed: its name (without ".app"), its vendor
    // (vendorOf its identifier), its identifier and its bundle.
    struct InstalledApp
    {
        QString name;
        QString company;
        QString bundleID;
        QString path;
    };
    // The entry is another installed application's: that one's identifier
    // is a longer form of `bundleID` and names the entry, or its name holds
    // one of `names` and is longer and names the entry (namesApplication).
    // Applications at `ownPath` are the application itself.
    static bool claimedByOther(const QString &entry, const QString &bundleID, const QStringList &names, const QString &ownPath,
        const QList<InstalledApp> &installed, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // Another installed application (not at `ownPath`) has the same
    // identifier: a second copy, whose leftovers are shared.
    static bool installedElsewhere(const QString &bundleID, const QString &ownPath, const QList<InstalledApp> &installed);
    // The second dot-separated part of an identifier of three parts or more
    // ("com.vendor.app" -> "vendor"); empty otherwise.
    static QString vendorOf(const QString &identifier);
    // The agent's label and the identifier name the same vendor, long enough
    // to match and not the system's own, and no other installed application
    // (one whose name differs from `appName`) has that vendor.
    static bool agentBelongsByVendor(
        const QString &label, const QString &bundleID, const QString &appName, const QList<InstalledApp> &installed);
    // The application bundle a program lies in: the path itself when it ends
    // in ".app", else up to the last path component ending in ".app", else
    // the path unchanged. Ignoring case.
    static QString getAppPathFromExe(const QString &path);
    // Whether a program may be removed along with the bundle: it lies strictly
    // inside it (whole path components, no "." or ".."), and neither the
    // bundle nor any folder between the bundle and the program is a link.
    static bool programInsideBundle(const QString &program, const QString &bundlePath);

    // The position in a Dock "persistent-apps" list of the first dictionary
    // whose "tile-data" has the key as "bundle-identifier" or, failing that,
    // as "file-label", ignoring case; -1 when none (always for an empty key).
    static int dockEntryIndex(const QVariantList &apps, const QString &key);
};
