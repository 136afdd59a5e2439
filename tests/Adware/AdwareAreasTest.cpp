/*
 * Runs the adware scanner area by area over files laid out in the fixture's folders: applications,
 * browser extensions and profiles, launch files with the programs they start, and fixed paths. The
 * tests place matching items beside near misses, call the scan methods with text fragments and
 * compare the paths and names that come back. Later tests cover the ignore list, unreadable input
 * and the removal of a finding. The scanner, the inventory and the folder helpers come from the
 * shared test header.
 */
#include <QFileInfo>
#include <sys/stat.h>

#include "AdwareTestHome.h"

using namespace AdwareTestHome;

namespace {
// Entries of one folder come in listing order, which the file system chooses.
QStringList sorted(QStringList paths)
{
    paths.sort();
    return paths;
}
} // namespace

class AdwareAreas : public Fixture
{
};

TEST_F(AdwareAreas, ApplicationsMatchTheirBundleNameOnceAndNeverTheSystemsOwn)
{
    const QString nimbus = installApp("Search Nimbus.app");
    // This identifier holds no "nimbus", so the bundle can only be found by its file name. The two
    // com.apple identifiers below keep their bundles out although their names match.
    const QString helper = installApp("NimbusHelper.app", "com.other.helper");
    installApp("Nimbus Mail.app", "com.apple.mail");
    installApp("Unrelated.app");
    // No identifier in the inventory: Info.plist decides.
    const QString bare = installApp("NimbusBare.app", "com.apple.bare");
    inventory.applications.last()->setBundleID(QString());

    // The first fragment already matches both expected bundles, so "helper" and "search nimbus"
    // hit them again and must add nothing. The empty fragment must match nothing, or Unrelated.app
    // would turn up.
    const AdwareList found = scanner.scanApp({"NIMBUS", "helper", "", "search nimbus"});
    EXPECT_EQ(pathsOf(found), QStringList({nimbus, helper}));
    EXPECT_EQ(namesOf(found), QStringList({"Search Nimbus.app", "NimbusHelper.app"}));
    EXPECT_FALSE(pathsOf(found).contains(bare));
    for (const AdwarePtr &finding : found) {
        EXPECT_TRUE(finding->isCheck());
        EXPECT_EQ(finding->icon(), finding->path());
        // The adware inventory does not measure: the bundle is measured here.
        EXPECT_GT(finding->size(), 500);
    }
    drain();
    // Progress names each fragment in the order given, including the empty one and those that
    // bring no new finding.
    EXPECT_EQ(progress, QStringList({"NIMBUS", "helper", "", "search nimbus"}));

    // A size the inventory knows is taken as it is.
    inventory.applications.first()->setSize(123456);
    // The bundle installed first is also the first finding, so this reads the size set on the line
    // above.
    EXPECT_EQ(scanner.scanApp({"nimbus"}).first()->size(), 123456);
}

TEST_F(AdwareAreas, FirefoxReadsTheDefaultProfileOnceANameAndKeepsIdsInside)
{
    // Both folder names contain ".default", but only xyz.default ends with it and is therefore
    // read. The add-on in the other profile matches "nimbus" and "release", so it would show up if
    // that profile were read too.
    const QString releaseProfile = firefoxProfiles() + "/abc.default-release";
    const QString profile = firefoxProfiles() + "/xyz.default";
    writeJson(releaseProfile + "/extensions.json",
        QJsonObject{{"addons", QJsonArray{QJsonObject{{"id", "release@x"}, {"defaultLocale", QJsonObject{{"name", "Nimbus Release"}}}}}}});
    TestFiles::write(releaseProfile + "/extensions/release@x.xpi");

    // Non-ASCII text in the file, as a localised add-on name gives.
    const QJsonArray addons{
        QJsonObject{{"id", "first@nimbus"}, {"defaultLocale", QJsonObject{{"name", "Nimbus Süche"}}}},
        QJsonObject{{"id", "second@nimbus"}, {"defaultLocale", QJsonObject{{"name", "Nimbus Süche"}}}},
        QJsonObject{{"id", "../../../escape"}, {"defaultLocale", QJsonObject{{"name", "Nimbus Escape"}}}},
        QJsonObject{{"id", "sub/dir"}, {"defaultLocale", QJsonObject{{"name", "Nimbus Sub"}}}},
        QJsonObject{{"id", "noname@x"}},
        QJsonObject{{"id", "missing@x"}, {"defaultLocale", QJsonObject{{"name", "Nimbus Missing"}}}},
        QJsonObject{{"id", "日本@x"}, {"defaultLocale", QJsonObject{{"name", "検索ニンバス"}}}},
    };
    writeJson(profile + "/extensions.json", QJsonObject{{"addons", addons}});
    // missing@x gets no .xpi file, and noname@x gets one but has no name to match; neither may be
    // found.
    for (const char *id : {"first@nimbus", "second@nimbus", "noname@x", "日本@x"})
        TestFiles::write(profile + "/extensions/" + QString::fromUtf8(id) + ".xpi", "xpi");
    TestFiles::write(profile + "/escape.xpi");
    // This file does exist where the id "sub/dir" points, so its absence from the result shows
    // that an id with a slash is refused.
    TestFiles::write(profile + "/extensions/sub/dir.xpi");

    EXPECT_EQ(AdwareScanner::firefoxSettingPath(), profile);
    const AdwareList found = scanner.scanExtensionWithFirefox({"nimbus", "süche", "escape", "sub", "release", "ニンバス"});
    // Two add-ons of one name: the later one is considered, once.
    EXPECT_EQ(
        pathsOf(found), QStringList({profile + "/extensions/second@nimbus.xpi", profile + QString::fromUtf8("/extensions/日本@x.xpi")}));
    EXPECT_EQ(namesOf(found), QStringList({QString::fromUtf8("Nimbus Süche"), QString::fromUtf8("検索ニンバス")}));
    EXPECT_TRUE(found.first()->firefoxExtension());
    EXPECT_FALSE(found.first()->chromExtension());
    // The three bytes are the text "xpi" written above.
    EXPECT_EQ(found.first()->size(), 3);

    // Without a ".default" profile, one whose name holds it is read.
    QDir(profile).removeRecursively();
    EXPECT_EQ(pathsOf(scanner.scanExtensionWithFirefox({"nimbus"})), QStringList{releaseProfile + "/extensions/release@x.xpi"});
    QDir(releaseProfile).removeRecursively();
    EXPECT_TRUE(scanner.scanExtensionWithFirefox({"nimbus"}).isEmpty());
}

TEST_F(AdwareAreas, CurrentFirefoxProfileAndChromeLocalisedNamesAreScanned)
{
    const QString profile = firefoxProfiles() + "/q1w2.default-release";
    // cleanPath() resolves the "..", which puts profiles.ini one level above the profile folders.
    // Its Default entry is relative to the folder that holds profiles.ini.
    TestFiles::write(QDir::cleanPath(firefoxProfiles() + "/..") + "/profiles.ini", "[Install1]\nDefault=Profiles/q1w2.default-release\n");
    writeJson(profile + "/extensions.json",
        QJsonObject{{"addons", QJsonArray{QJsonObject{{"id", "nimbus@x"}, {"defaultLocale", QJsonObject{{"name", "Nimbus Toolbar"}}}}}}});
    TestFiles::write(profile + "/extensions/nimbus@x.xpi", "xpi");
    EXPECT_EQ(pathsOf(scanner.scanExtensionWithFirefox({"nimbus"})), QStringList{profile + "/extensions/nimbus@x.xpi"});

    const QString extensions = chromeProfile() + "/Extensions";
    writeJson(extensions + "/aaaa/1.0/_locales/en/messages.json", QJsonObject{{"name", QJsonObject{{"message", "Nimbus Search"}}}});
    // The manifest name is a placeholder: "__MSG_name__" stands for the key "name" in the
    // messages.json of the default locale, here _locales/en inside the version folder. The
    // fragment has to match the resolved text "Nimbus Search", which is also the name the finding
    // carries.
    writeJson(chromeProfile() + "/Secure Preferences",
        QJsonObject{{"extensions",
            QJsonObject{{"settings",
                QJsonObject{{"aaaa", QJsonObject{{"manifest", QJsonObject{{"name", "__MSG_name__"}, {"default_locale", "en"}}}}}}}}}});
    const AdwareList chrome = scanner.scanExtensionWithChrome({"nimbus"});
    EXPECT_EQ(pathsOf(chrome), QStringList{extensions + "/aaaa"});
    EXPECT_EQ(namesOf(chrome), QStringList{"Nimbus Search"});
}

TEST_F(AdwareAreas, SafariAndChromeListAnItemOnceForSeveralFragments)
{
    const QString safari = SearchApplications::safariExtensionsFolder();
    TestFiles::write(safari + "/NimbusSearch.safariextz");
    TestFiles::write(safari + "/Other.safariextz");
    const QString extensions = chromeProfile() + "/Extensions";
    TestFiles::write(extensions + "/aaaa/1.0/manifest.json");
    TestFiles::write(extensions + "/bbbb/1.0/manifest.json");
    // cccc has a folder but no entry in the settings table, and zzzz has an entry but no folder. A
    // finding needs both.
    TestFiles::write(extensions + "/cccc/1.0/manifest.json");
    // Non-ASCII text elsewhere in the file must not hide the table.
    writeJson(chromeProfile() + "/Preferences",
        QJsonObject{{"profile", QJsonObject{{"name", QString::fromUtf8("Persönlich")}}},
            {"extensions",
                QJsonObject{{"settings",
                    QJsonObject{{"aaaa", QJsonObject{{"manifest", QJsonObject{{"name", "Nimbus Search"}}}}},
                        {"bbbb", QJsonObject{{"manifest", QJsonObject{{"name", QString::fromUtf8("Другое")}}}}},
                        {"zzzz", QJsonObject{{"manifest", QJsonObject{{"name", "Nimbus Gone"}}}}}}}}}});

    // "nimbus" and "SEARCH" match the same file, which is listed once.
    EXPECT_EQ(pathsOf(scanner.scanExtensionWithSafari({"nimbus", "SEARCH", "zzz"})), QStringList({safari + "/NimbusSearch.safariextz"}));

    // aaaa matches two fragments and still comes once. The Cyrillic fragment is in lower case
    // while the stored name starts with a capital, so ignoring case has to work beyond ASCII.
    const AdwareList chrome = scanner.scanExtensionWithChrome({"nimbus", "search", QString::fromUtf8("другое")});
    EXPECT_EQ(pathsOf(chrome), QStringList({extensions + "/aaaa", extensions + "/bbbb"}));
    EXPECT_EQ(namesOf(chrome), QStringList({"Nimbus Search", QString::fromUtf8("Другое")}));
    EXPECT_TRUE(chrome.first()->chromExtension());

    // Firefox, Safari, Chrome, concatenated.
    EXPECT_EQ(namesOf(scanner.scanExtensions({"nimbus"})), QStringList({"NimbusSearch.safariextz", "Nimbus Search"}));
}

TEST_F(AdwareAreas, ChromeFallsBackToSecurePreferences)
{
    const QString extensions = chromeProfile() + "/Extensions";
    TestFiles::write(extensions + "/aaaa/1.0/manifest.json");
    // Preferences is present and has an "extensions" object, only without "settings". The fallback
    // thus depends on the missing table, not on a missing file.
    writeJson(chromeProfile() + "/Preferences", QJsonObject{{"extensions", QJsonObject{{"ui", QJsonObject()}}}});
    writeJson(chromeProfile() + "/Secure Preferences",
        QJsonObject{{"extensions",
            QJsonObject{
                {"settings", QJsonObject{{"aaaa", QJsonObject{{"manifest", QJsonObject{{"name", QString::fromUtf8("Nimbus Ünï")}}}}}}}}}});
    EXPECT_EQ(pathsOf(scanner.scanExtensionWithChrome({"nimbus"})), QStringList({extensions + "/aaaa"}));
}

TEST_F(AdwareAreas, ProfileFoldersOfTheThreeBrowsers)
{
    const QString firefox = firefoxProfiles() + "/p.default";
    TestFiles::write(chromeProfile() + "/Nimbus Data/x");
    TestFiles::write(firefox + "/nimbus.sqlite");
    TestFiles::write(home() + "/Library/Safari/NimbusStore.plist");
    TestFiles::write(home() + "/Library/Safari/History.db");

    // NimbusStore.plist matches both fragments but is listed once, and History.db matches neither.
    // The results come in the order Chrome, Firefox, Safari.
    const AdwareList found = scanner.scanPreferences({"nimbus", "NIMBUSSTORE"});
    EXPECT_EQ(pathsOf(found),
        QStringList({chromeProfile() + "/Nimbus Data", firefox + "/nimbus.sqlite", home() + "/Library/Safari/NimbusStore.plist"}));
    // A folder's size is that of its own entry, not of its contents.
    struct stat folder;
    ASSERT_EQ(::lstat(QFile::encodeName(found.at(0)->path()).constData(), &folder), 0);
    EXPECT_EQ(found.at(0)->size(), qint64(folder.st_size));
    EXPECT_EQ(found.at(1)->size(), 1);
}

TEST_F(AdwareAreas, LaunchPatternsArePlainTextsOrRegularExpressionsOverTheWholePath)
{
    const QString user = writeAgent(userAgents() + "/com.acme.agent.plist", "com.acme.agent");
    const QString lookalike = writeAgent(userAgents() + "/comXacme.agent.plist", "x");
    const QString system = writeAgent(systemRoot() + "/Library/LaunchAgents/com.other.plist", "other", QVariant(), {}, true);
    const QString daemon = writeAgent(systemRoot() + "/Library/LaunchDaemons/com.acme.daemon.plist", "d");
    // A folder among the launch files is a candidate like any other entry, with no .plist ending
    // needed.
    QDir().mkpath(userAgents() + "/acme folder");

    const QString folder = userAgents() + "/acme folder";
    // The dots of com.acme.* match any character.
    EXPECT_EQ(sorted(pathsOf(scanner.scanLaunch({"com.acme.*"}))), sorted({user, lookalike, daemon}));
    // A plain pattern sees the whole path, so "Library" takes every candidate.
    EXPECT_EQ(sorted(pathsOf(scanner.scanLaunch({"Library"}))), sorted({user, lookalike, folder, system, daemon}));
    // Plain text ignores case, so "ACME" takes all four paths that contain it, the folder
    // included. "acme.agent" matches two of them again and adds no second finding.
    EXPECT_EQ(sorted(pathsOf(scanner.scanLaunch({"ACME", "acme.agent"}))), sorted({user, lookalike, folder, daemon}));
    // An expression that does not compile is passed over, the others stay.
    EXPECT_EQ(pathsOf(scanner.scanLaunch({"(*", "other.*"})), QStringList({system}));
    EXPECT_EQ(namesOf(scanner.scanLaunch({"other"})), QStringList({"com.other.plist"}));
}

TEST_F(AdwareAreas, ProgramsCountOnlyInTheAdwaresOwnPlaces)
{
    // The definition offers three ways for a program to count as its own: an application name
    // fragment, an extension name fragment, or a place below one of its paths.
    AdwareDefinition owner;
    owner.app = {"Nimbus"};
    owner.extensions = {"nimbusext"};
    owner.path = {"~/Library/Application Support/NimbusData"};

    const QString nimbus = makeBundle(applications() + "/Search Nimbus.app", "com.nimbus");
    const QString extApp = makeBundle(home() + "/Applications/NimbusExt Helper.app", "com.nimbus.ext");
    // "/Contents/MacOS" is cut whatever its letter case.
    TestFiles::write(extApp + "/contents/macos/run");
    const QString unrelated = makeBundle(applications() + "/Numbers.app", "com.other.numbers");
    // This tool lies in no bundle, so the file itself is the expected finding rather than an
    // enclosing .app.
    const QString ownTool = home() + "/Library/Application Support/NimbusData/bin/update";
    TestFiles::write(ownTool);
    TestFiles::write(home() + "/Documents/report.txt");
    const QString agents = userAgents();

    // Each case describes one launch file by its program and arguments, plus the one path expected
    // besides that file; an empty text means the launch file alone. In "out through .." the
    // written path mentions Nimbus, but it resolves to Numbers.app and is dropped. A program that
    // is no text is passed over in favour of the arguments, where the number 1 is skipped and the
    // path after it is used.
    const struct
    {
        const char *what;
        QVariant program;
        QVariantList arguments;
        QString expected;
    } cases[] = {
        {"program inside the named bundle", nimbus + "/Contents/MacOS/run", {}, nimbus},
        {"bundle named by an extension fragment", QVariant(), QVariantList{"/bin/sh", extApp + "/contents/macos/run", "x.app"}, extApp},
        {"inside the definition's own path", ownTool, {}, ownTool},
        {"an unrelated application", unrelated + "/Contents/MacOS/run", {}, QString()},
        {"a user's folder", home() + "/Documents", {}, QString()},
        {"the home folder", home(), {}, QString()},
        {"out through ..", QString(nimbus + "/../Numbers.app/Contents/MacOS/run"), {}, QString()},
        {"a program that is not there", applications() + "/Nimbus Gone.app/Contents/MacOS/run", {}, QString()},
        {"no program and no .app argument", QVariant(), QVariantList{"/bin/sh", "-c"}, QString()},
        {"a program that is no text", qint64(5), QVariantList{qint64(1), nimbus + "/Contents/MacOS/run"}, nimbus},
        {"a relative program", QString("Search Nimbus.app/Contents/MacOS/run"), {}, QString()},
    };
    // A relative program would be looked for from here.
    const QString workingFolder = QDir::currentPath();
    // From this folder the relative path of the last case would lead to a real matching bundle, so
    // finding nothing shows that relative programs are refused. The working folder belongs to the
    // whole process and is put back after the loop.
    QDir::setCurrent(applications());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the folder leaves only the current case's launch file to be found.
        QDir(agents).removeRecursively();
        const QString agent = writeAgent(agents + "/com.nimbus.agent.plist", "com.nimbus.agent", c.program, c.arguments);
        QStringList expected{agent};
        if (!c.expected.isEmpty())
            expected.append(c.expected);
        const AdwareList found = scanner.scanLaunch({"com.nimbus"}, owner);
        EXPECT_EQ(pathsOf(found), expected);
        // Only with two findings is the last one a program. Its name is the final path part, such
        // as "Search Nimbus.app" or "update".
        if (found.size() == 2) {
            EXPECT_EQ(found.last()->name(), c.expected.section('/', -1));
            EXPECT_TRUE(found.last()->isCheck());
        }
    }
    QDir::setCurrent(workingFolder);
}

TEST_F(AdwareAreas, TwoFilesStartingOneProgramGiveItOnce)
{
    AdwareDefinition owner;
    owner.app = {"Nimbus"};
    const QString nimbus = makeBundle(applications() + "/Nimbus.app", "com.nimbus");
    const QString a = writeAgent(userAgents() + "/com.nimbus.a.plist", "a", nimbus + "/Contents/MacOS/run");
    // This file names the program through its arguments and the other one through the program
    // entry, yet both lead to the same bundle.
    const QString b = writeAgent(userAgents() + "/com.nimbus.b.plist", "b", QVariant(), QVariantList{nimbus + "/Contents/MacOS/run"}, true);
    const QStringList found = pathsOf(scanner.scanLaunch({"com.nimbus"}, owner));
    ASSERT_EQ(found.size(), 3);
    // The launch files may come in either order, but the program they start follows after both.
    EXPECT_EQ(sorted(found.mid(0, 2)), sorted({a, b}));
    EXPECT_EQ(found.last(), nimbus);
}

TEST_F(AdwareAreas, FixedPathsExpandOnlyALeadingTilde)
{
    const QString support = home() + "/Library/Nimbus";
    TestFiles::write(support + "/x");
    TestFiles::write(home() + "/.nimbusrc");
    const QString tildeName = systemRoot() + "/backup~/nimbus~old";
    TestFiles::write(tildeName);
    // Results keep the order of the input, and a path is not merged with an earlier one: the last
    // entry, with its slash removed, gives the Nimbus folder a second time. The missing folder,
    // "~nimbus/x" and the relative path give nothing, so seven entries make four findings.
    const AdwareList found = scanner.scanOtherPath(
        {"~/Library/Nimbus", "~/.nimbusrc", "~/Library/Missing", tildeName, "~nimbus/x", "relative/path", "~/Library/Nimbus/"});
    EXPECT_EQ(pathsOf(found), QStringList({support, home() + "/.nimbusrc", tildeName, support}));
    EXPECT_EQ(namesOf(found).first(), "Nimbus");
    EXPECT_EQ(AdwareScanner::expandTilde("~"), home());
    EXPECT_EQ(AdwareScanner::expandTilde("/a/~/b"), "/a/~/b");
}

TEST_F(AdwareAreas, LabelsOfXmlAndBinaryLaunchFiles)
{
    const QString xml = writeAgent(userAgents() + "/one.plist", "com.Nimbus.Helper");
    const QString binary = writeAgent(systemRoot() + "/Library/LaunchDaemons/two.plist", "org.nimbus.daemon", QVariant(), {}, true);
    writeAgent(userAgents() + "/nolabel.plist", QString(), "/bin/nimbus");
    TestFiles::write(userAgents() + "/broken.plist", "<plist><dict><key>Label");
    writeAgent(userAgents() + "/other.plist", "com.other");

    // The file names one.plist and two.plist contain neither fragment, so the match comes from the
    // label inside, regardless of case. The file cut off in the middle of its XML is passed over
    // without stopping the scan.
    const AdwareList found = scanner.scanLaunchWithContent({"nimbus.helper", "NIMBUS.DAEMON"});
    EXPECT_EQ(pathsOf(found), QStringList({xml, binary}));
    EXPECT_EQ(namesOf(found), QStringList({"one.plist", "two.plist"}));
}

TEST_F(AdwareAreas, APipeAmongTheLaunchFilesIsNeverOpened)
{
    const QString fifo = userAgents() + "/com.nimbus.pipe.plist";
    QDir().mkpath(userAgents());
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString agent = writeAgent(userAgents() + "/com.nimbus.agent.plist", "com.nimbus.agent");
    // Reading the pipe would block the scan for ever; the test would time out.
    EXPECT_EQ(sorted(pathsOf(scanner.scanLaunch({"nimbus"}))), sorted({agent, fifo}));
    // scanLaunch() needs only the path and so lists the pipe, while this scan has to read labels
    // and must leave the pipe out.
    EXPECT_EQ(pathsOf(scanner.scanLaunchWithContent({"nimbus"})), QStringList({agent}));
    // Writing this file also creates the profile folder, which mkfifo() needs to exist.
    TestFiles::write(chromeProfile() + "/Extensions/aaaa/x");
    ASSERT_EQ(::mkfifo(QFile::encodeName(chromeProfile() + "/Preferences").constData(), 0600), 0);
    EXPECT_TRUE(scanner.scanExtensionWithChrome({"nimbus"}).isEmpty());
}

TEST_F(AdwareAreas, TheIgnoreListHoldsInEveryArea)
{
    AdwareDefinition owner;
    owner.app = {"Nimbus"};
    const QString app = installApp("Nimbus.app");
    const QString safari = SearchApplications::safariExtensionsFolder() + "/Nimbus.safariextz";
    TestFiles::write(safari);
    const QString chrome = chromeProfile() + "/Extensions/aaaa";
    TestFiles::write(chrome + "/1/m");
    writeJson(chromeProfile() + "/Preferences",
        QJsonObject{
            {"extensions", QJsonObject{{"settings", QJsonObject{{"aaaa", QJsonObject{{"manifest", QJsonObject{{"name", "Nimbus"}}}}}}}}}});
    const QString profile = firefoxProfiles() + "/p.default";
    writeJson(profile + "/extensions.json",
        QJsonObject{{"addons", QJsonArray{QJsonObject{{"id", "n@x"}, {"defaultLocale", QJsonObject{{"name", "Nimbus"}}}}}}});
    const QString xpi = profile + "/extensions/n@x.xpi";
    TestFiles::write(xpi);
    const QString pref = home() + "/Library/Safari/nimbus.plist";
    TestFiles::write(pref);
    // The launch file starts the installed application, so one launch scan yields both the file
    // and the bundle.
    const QString agent = writeAgent(userAgents() + "/com.nimbus.plist", "com.nimbus", app + "/Contents/MacOS/run");
    const QString fixed = home() + "/Library/Nimbus";
    TestFiles::write(fixed + "/x");

    // Each found before it is ignored.
    EXPECT_EQ(scanner.scanApp({"nimbus"}).size(), 1);
    // One finding from each of the three browsers.
    EXPECT_EQ(scanner.scanExtensions({"nimbus"}).size(), 3);
    EXPECT_EQ(scanner.scanPreferences({"nimbus"}).size(), 1);
    EXPECT_EQ(pathsOf(scanner.scanLaunch({"com.nimbus"}, owner)), QStringList({agent, app}));
    EXPECT_EQ(scanner.scanOtherPath({"~/Library/Nimbus"}).size(), 1);
    EXPECT_EQ(scanner.scanLaunchWithContent({"nimbus"}).size(), 1);

    ignore({app, safari, chrome, xpi, pref, agent, fixed});
    EXPECT_TRUE(scanner.scanApp({"nimbus"}).isEmpty());
    EXPECT_TRUE(scanner.scanExtensions({"nimbus"}).isEmpty());
    EXPECT_TRUE(scanner.scanPreferences({"nimbus"}).isEmpty());
    EXPECT_TRUE(scanner.scanOtherPath({"~/Library/Nimbus"}).isEmpty());
    EXPECT_TRUE(scanner.scanLaunchWithContent({"nimbus"}).isEmpty());
    EXPECT_TRUE(scanner.scanLaunch({"com.nimbus"}, owner).isEmpty());
    // An ignored launch file is no finding, so its program is not looked for.
    ignore({agent});
    EXPECT_TRUE(scanner.scanLaunch({"com.nimbus"}, owner).isEmpty());
    // An ignored program stays out while its launch file is found.
    ignore({app});
    // The launch file is back although the previous call ignored it, so ignore() replaces the list
    // rather than adding to it.
    EXPECT_EQ(pathsOf(scanner.scanLaunch({"com.nimbus"}, owner)), QStringList({agent}));
}

TEST_F(AdwareAreas, UnreadableBrowserFilesGiveNothing)
{
    const QString profile = firefoxProfiles() + "/p.default";
    // The add-on file and the extension folder both exist, so the empty results come from the
    // unreadable settings and not from missing items.
    TestFiles::write(profile + "/extensions/n@x.xpi");
    TestFiles::write(chromeProfile() + "/Extensions/aaaa/1/m");
    // The same bytes serve as Firefox's extensions.json and Chrome's Preferences. The bytes ff and
    // fe cannot occur in UTF-8, and they rule out the entry even though its name starts with
    // "Nimbus". "wrong types" is valid JSON with an object where the add-on array belongs and an
    // array where the extensions object belongs.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"not UTF-8", QByteArray("{\"addons\":[{\"id\":\"n@x\",\"defaultLocale\":{\"name\":\"Nimbus \xff\xfe\"}}]}")},
        {"cut short", QByteArray("{\"addons\":[{\"id\":\"n@x\",\"defaultLocale\":{\"name\":\"Nim")},
        {"not an object", QByteArray("[1,2,3]")},
        {"wrong types", QByteArray("{\"addons\":{\"id\":\"n@x\"},\"extensions\":[],\"x\":1}")},
        {"empty", QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestFiles::write(profile + "/extensions.json", c.bytes);
        TestFiles::write(chromeProfile() + "/Preferences", c.bytes);
        EXPECT_TRUE(scanner.scanExtensions({"nimbus"}).isEmpty());
    }
}

TEST_F(AdwareAreas, ALinkIsFoundAsItselfAndRemovingItLeavesItsTarget)
{
    const QString outside = home() + "/Documents/com.nimbus.agent.plist";
    writeAgent(outside, "com.nimbus.agent");
    QDir().mkpath(userAgents());
    const QString link = userAgents() + "/com.nimbus.agent.plist";
    ASSERT_TRUE(QFile::link(outside, link));
    const AdwareList found = scanner.scanLaunch({"com.nimbus"});
    ASSERT_EQ(pathsOf(found), QStringList({link}));

    AdwarePtr family = Adware::create();
    // Removal works on families, so the findings are wrapped in one and handed over with
    // setAdwares() before the clean data is built from them.
    family->setSubObjects(found);
    scanner.setAdwares({family});
    scanner.createCleanData();
    EXPECT_EQ(scanner.clearData(), found);
    // isSymLink() looks at the link itself, whereas exists() follows it and would also report
    // false for a link left behind without its target.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside));
}
