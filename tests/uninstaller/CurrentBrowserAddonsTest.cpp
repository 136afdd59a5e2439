/*
 * Builds Firefox and Chrome profiles in a test home and checks which profile is chosen and which
 * add-ons are listed under which names. For Firefox, profiles.ini is tried first and the profile
 * folder's name is the fallback; the add-ons then come from extensions.json in the chosen profile.
 * For Chrome, a name such as __MSG_appName__ is looked up in the messages of the extension's
 * default locale. Several cases point outside the browser's own folder and must yield nothing from
 * there.
 */
#include <QJsonArray>

#include "ExtensionTestHome.h"
#include "uninstaller/AddonInventory.h"
#include "uninstaller/FirefoxProfiles.h"

using namespace ExtensionTestHome;
using UninstallerTestHome::home;

// Add-ons laid out the way current Firefox (profiles.ini, "path") and Chrome
// (names in _locales) write them, beside the older layouts.
namespace {
// The ".." is resolved in the text alone, so this works before any Firefox folder exists.
QString firefoxFolder()
{
    return QDir::cleanPath(SearchApplications::firefoxProfilesFolder() + "/..");
}

} // namespace

using CurrentBrowserAddons = Fixture;

TEST_F(CurrentBrowserAddons, FirefoxProfileComesFromProfilesIniInsideFirefoxsFolderOnly)
{
    // These three folders are really on disk, so in the cases below the ini text alone decides
    // between them.
    const QString release = firefoxProfile("abc.default-release");
    const QString esr = firefoxProfile("def.default-esr");
    const QString old = firefoxProfile("ghi.default");
    const QString outside = home() + "/Documents/elsewhere";
    QDir().mkpath(outside);
    QDir().mkpath(firefoxFolder() + "/Profiles");
    // The link lies in Profiles and leads to an existing folder, so it can only be turned down for
    // being a link or for where it leads.
    ASSERT_TRUE(QFile::link(outside, firefoxFolder() + "/Profiles/linked.default-release"));

    // The order of trust is an install's default, then the profile marked Default=1, then the
    // first profile. In the first case abc.default-release wins although Profile1 is marked, and
    // in the second Profile1 wins although Profile0 comes earlier.
    const struct
    {
        const char *what;
        // The last case passes its length, 3 + 7 = 10 bytes, because the text begins with a zero
        // byte and would otherwise end there.
        QByteArray ini;
        // An empty string means that no profile was accepted.
        QString expected;
    } cases[] = {
        {"an install's default wins",
            "[Profile1]\nName=esr\nIsRelative=1\nPath=Profiles/def.default-esr\nDefault=1\n\n"
            "[Install4F96D1932A9F858E]\nDefault=Profiles/abc.default-release\nLocked=1\n",
            release},
        {"the profile marked default",
            "[Profile0]\nPath=Profiles/ghi.default\n[Profile1]\nIsRelative=1\nPath=Profiles/def.default-esr\nDefault=1\n", esr},
        {"the first profile when none is marked",
            "[General]\nStartWithLastProfile=1\n[Profile0]\nIsRelative=1\nPath=Profiles/abc.default-release\n", release},
        {"an absolute path inside Firefox's folder",
            "[Profile0]\nIsRelative=0\nPath=" + (firefoxFolder() + "/Profiles/def.default-esr").toUtf8() + "\nDefault=1\n", esr},
        {"CRLF line ends", "[Profile0]\r\nIsRelative=1\r\nPath=Profiles/def.default-esr\r\nDefault=1\r\n", esr},
        {"an absolute path elsewhere is not believed", "[Profile0]\nIsRelative=0\nPath=" + outside.toUtf8() + "\nDefault=1\n", QString()},
        {"climbing out is not believed", "[Profile0]\nIsRelative=1\nPath=../../../Documents/elsewhere\nDefault=1\n", QString()},
        {"a link is not believed", "[Profile0]\nIsRelative=1\nPath=Profiles/linked.default-release\nDefault=1\n", QString()},
        {"a profile that is not there", "[Profile0]\nIsRelative=1\nPath=Profiles/gone.default-release\nDefault=1\n", QString()},
        {"not an ini at all", QByteArray("\x00\xff\x01garbage", 10), QString()},
    };
    // fromIni gets the bytes directly, so no profiles.ini is on disk yet; the two checks after the
    // loop are the ones that read the file.
    for (const auto &c : cases)
        EXPECT_EQ(FirefoxProfiles::fromIni(c.ini, firefoxFolder()), c.expected) << c.what;

    // Without a usable profiles.ini the older layout's ".default" folder is taken.
    TestFiles::write(firefoxFolder() + "/profiles.ini", "[Profile0]\nIsRelative=1\nPath=Profiles/gone.default-release\n");
    EXPECT_EQ(SearchApplications::firefoxSettingPath(), old);
    TestFiles::write(firefoxFolder() + "/profiles.ini", "[Profile0]\nIsRelative=1\nPath=Profiles/abc.default-release\n");
    // ghi.default is still there, so this shows that a usable profiles.ini beats the folder name.
    EXPECT_EQ(SearchApplications::firefoxSettingPath(), release);
}

TEST_F(CurrentBrowserAddons, FirefoxFolderNamesHoldingDefaultAreTakenWhenNoneEndsWithIt)
{
    EXPECT_EQ(FirefoxProfiles::byFolderName(SearchApplications::firefoxProfilesFolder()), QString());
    // This name holds "-default" but not ".default", so def.default-esr is chosen over it below.
    firefoxProfile("xyz.dev-edition-default");
    const QString esr = firefoxProfile("def.default-esr");
    EXPECT_EQ(FirefoxProfiles::byFolderName(SearchApplications::firefoxProfilesFolder()), esr);
    const QString old = firefoxProfile("ghi.default");
    // A name that ends with ".default" beats one that only contains it.
    EXPECT_EQ(FirefoxProfiles::byFolderName(SearchApplications::firefoxProfilesFolder()), old);
    // A file or a link of that name is no profile.
    QDir(esr).removeRecursively();
    QDir(old).removeRecursively();
    TestFiles::write(SearchApplications::firefoxProfilesFolder() + "/file.default", "x");
    ASSERT_TRUE(QFile::link(home(), SearchApplications::firefoxProfilesFolder() + "/home.default"));
    // xyz.dev-edition-default is still a real folder here, so the empty answer also shows that
    // "-default" alone is not enough.
    EXPECT_EQ(FirefoxProfiles::byFolderName(SearchApplications::firefoxProfilesFolder()), QString());
}

TEST_F(CurrentBrowserAddons, CurrentFirefoxAddOnsAreListedFromTheirPathWithNonAsciiText)
{
    const QString profile = firefoxProfile("k3j.default-release");
    // By folder name this profile would win, and it has no extensions.json. The add-ons can only
    // be found by following profiles.ini.
    firefoxProfile("old.default");
    TestFiles::write(firefoxFolder() + "/profiles.ini",
        "[Install308046B0AF4A39CB]\nDefault=Profiles/k3j.default-release\nLocked=1\n\n[Profile0]\nName=default-release\nIsRelative=1\n"
        "Path=Profiles/k3j.default-release\n");
    const QString blocker = profile + "/extensions/blocker@example.org.xpi";
    const QString unpacked = profile + "/extensions/reader@example.org";
    // The content is no archive, yet the add-on must be listed: its name and size come from
    // extensions.json.
    TestFiles::write(blocker, "not really a zip");
    TestFiles::write(unpacked + "/icon.png", "PNG");
    // Four entries go in and two come out. The built-in one has a null path, and the system one
    // has a path outside the profile.
    const QJsonArray addons{
        QJsonObject{{"id", "blocker@example.org"}, {"path", blocker}, {"location", "app-profile"},
            {"defaultLocale", QJsonObject{{"name", "Blocker"}, {"description", QString::fromUtf8("Bloque les pubs — très efficace ✓")}}},
            {"size", 4321}},
        QJsonObject{
            {"id", "reader@example.org"}, {"path", unpacked}, {"defaultLocale", QJsonObject{{"name", QString::fromUtf8("読書モード")}}}},
        // Built-in add-ons have no file in the profile.
        QJsonObject{{"id", "formautofill@mozilla.org"}, {"path", QJsonValue::Null}, {"location", "app-builtin"},
            {"defaultLocale", QJsonObject{{"name", "Form Autofill"}}}},
        QJsonObject{{"id", "system@mozilla.org"}, {"path", "/usr/lib/firefox/browser/features/system@mozilla.org.xpi"},
            {"location", "app-system-defaults"}, {"defaultLocale", QJsonObject{{"name", "System"}}}},
    };
    writeJson(profile + "/extensions.json", QJsonObject{{"schemaVersion", 36}, {"addons", addons}});

    extensions->searchFirefoxExtension();
    const AppItemList items = extensions->allFirefoxExtensions();
    // The names are compared unsorted, so the list must keep the order of extensions.json.
    EXPECT_EQ(namesOf(items), (QStringList{"Blocker", QString::fromUtf8("読書モード")}));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->path(), blocker);
    // The size is the 4321 stated in the JSON, not the 16 bytes the file really has.
    EXPECT_EQ(items[0]->size(), 4321);
    EXPECT_EQ(items[1]->path(), unpacked);
}

TEST_F(CurrentBrowserAddons, ChromeNamesFromLocalesAreResolvedInTheDefaultLocale)
{
    const QString folder = chromeProfile() + "/Extensions";
    // QJsonObject hands out its members by value, so the manifest is taken out, changed and put
    // back; changing it in place would not reach the entry.
    auto localised = [](const QString &name, const QJsonValue &locale) {
        QJsonObject entry = chromeEntry(name);
        QJsonObject manifest = entry.value("manifest").toObject();
        // Undefined leaves the key out altogether, which is how bbbb gets a locale only from its
        // version folder.
        if (!locale.isUndefined())
            manifest.insert("default_locale", locale);
        entry.insert("manifest", manifest);
        return entry;
    };
    auto messages = [&folder](const QString &path, const QJsonObject &object) { writeJson(folder + "/" + path, object); };
    // Used for both aaaa and dddd, so dddd has valid messages in "en" and fails only because of
    // the locale it names.
    const QJsonObject english{{"appName", QJsonObject{{"message", "Docs Offline"}}}, {"appDesc", QJsonObject{{"message", "Edit"}}}};
    messages("aaaa/1.2_0/_locales/en/messages.json", english);
    messages(
        "aaaa/1.2_0/_locales/fr/messages.json", QJsonObject{{"appName", QJsonObject{{"message", QString::fromUtf8("Docs hors ligne")}}}});
    // The locale only in the version folder's own manifest; key case differs.
    writeJson(folder + "/bbbb/3.0/manifest.json", QJsonObject{{"name", "__MSG_EXTNAME__"}, {"default_locale", "de"}});
    messages("bbbb/3.0/_locales/de/messages.json", QJsonObject{{"extName", QJsonObject{{"message", QString::fromUtf8("Übersetzer")}}}});
    // No messages for the key: the raw name stays, so the add-on is still listed.
    messages("cccc/1/_locales/en/messages.json", QJsonObject{{"other", QJsonObject{{"message", "x"}}}});
    // A locale that climbs out is not followed.
    messages("dddd/1/_locales/en/messages.json", english);
    // If the climbing locale were followed to this file, "Outside" would turn up among the names.
    TestFiles::write(home() + "/messages.json", QJsonDocument(QJsonObject{{"appName", QJsonObject{{"message", "Outside"}}}}).toJson());
    TestFiles::write(folder + "/eeee/1/x.js", "x");
    // This test writes no plain Preferences, so the settings have to be read from this file.
    writeJson(chromeProfile() + "/Secure Preferences",
        chromeDocument(QJsonObject{{"aaaa", localised("__MSG_appName__", "en")},
            {"bbbb", localised("__MSG_EXTNAME__", QJsonValue::Undefined)}, {"cccc", localised("__MSG_appName__", "en")},
            {"dddd", localised("__MSG_appName__", "../../../../../../../..")}, {"eeee", chromeEntry("Plain Name")}}));

    extensions->searchChromExtension();
    QStringList names = namesOf(extensions->allChromeExtensions());
    names.sort();
    // The French text must not appear, since aaaa names "en" as its default. The two raw keys are
    // cccc and dddd. Sorting goes by character code, so "_" comes after the capitals and "Ü" comes
    // last.
    EXPECT_EQ(names, (QStringList{"Docs Offline", "Plain Name", "__MSG_appName__", "__MSG_appName__", QString::fromUtf8("Übersetzer")}));
}
