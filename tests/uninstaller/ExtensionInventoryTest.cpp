/*
 * Lays out browser add-ons and plug-in bundles in a test home, runs the searches of the shared
 * fixture's extensions object and checks the lists they fill. Names, sizes, icons and leftover
 * rows are compared, and one test goes on to clean what was found. Many cases plant paths, links,
 * a pipe or archive entries that lead out of the add-on's folder; there the tests also compare the
 * file tree before and after, since a correct list alone would not show a stray write. Icons taken
 * from Firefox add-ons end up in a cache folder that several tests inspect.
 */
#include <QDirIterator>
#include <QJsonArray>
#include <QTemporaryDir>

#include "ExtensionTestHome.h"
#include "Itunes/ItunesTestHome.h"
#include "platform/AppPaths.h"
#include "public/StringAddition.h"
#include "support/HostileFiles.h"

using namespace ExtensionTestHome;
using UninstallerTestHome::home;
using UninstallerTestHome::systemRoot;

namespace {
// Gives the first match, or null when there is none, so callers assert the result before using it.
AppItemPtr named(const AppItemList &items, const QString &name)
{
    for (const AppItemPtr &item : items) {
        if (item->name() == name)
            return item;
    }
    return nullptr;
}

// Every file under the folder, relative, for before/after comparisons.
QStringList treeOf(const QString &folder)
{
    QStringList paths;
    // Hidden and System bring in dot files and broken links as well, so little can appear
    // unnoticed. Linked folders are listed but not entered, because FollowSymlinks is not set.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next().mid(folder.size()));
    // The iterator promises no order, so two listings can only be compared once sorted. The
    // entries keep their leading slash, as in "/cache".
    paths.sort();
    return paths;
}

// The temporary folders named after the program (where QTemporaryDir puts
// its own) that are there now.
QStringList ownTemporaryFolders()
{
    // QTemporaryDir names its folders after the application, a dash and random characters, which
    // is what the pattern matches.
    return QDir(QDir::tempPath()).entryList({QCoreApplication::applicationName() + "-*"}, QDir::AllEntries | QDir::Hidden);
}

// Folders of ours that appeared since `before` and hold the file; other
// test processes may make temporary folders of their own meanwhile.
QStringList newTemporaryFolders(const QStringList &before, const QString &holding)
{
    // A folder is dropped if it was there before or lacks the given file, so what remains is an
    // unpacking folder that was left behind.
    QStringList added = ownTemporaryFolders();
    added.removeIf(
        [&](const QString &name) { return before.contains(name) || !QFileInfo::exists(QDir::tempPath() + "/" + name + "/" + holding); });
    return added;
}

// Uses "descriptor" for the add-on's place. The icon and the size are JSON values rather than text
// and number so that a test can pass null.
QJsonObject addon(const QString &name, const QString &descriptor, const QJsonValue &iconURL, const QJsonValue &size = 1234)
{
    return QJsonObject{{"defaultLocale", QJsonObject{{"name", name}}}, {"descriptor", descriptor}, {"iconURL", iconURL}, {"size", size}};
}

void writeAddons(const QString &profile, const QJsonArray &addons)
{
    writeJson(profile + "/extensions.json", QJsonObject{{"schemaVersion", 31}, {"addons", addons}});
}
} // namespace

using ExtensionInventory = Fixture;

TEST_F(ExtensionInventory, NoBrowserFoldersGiveEmptyBrowserListsWhileBundlesAreStillFound)
{
    // A widget is the only thing in the home, so the count of 1 shows that the empty browser lists
    // did not stop the bundle search.
    bundle(home() + "/Library/Widgets/Weather.wdgt", "com.example.weather");
    extensions->searchApplicationsOther();
    EXPECT_TRUE(extensions->allSafariExtensions().isEmpty());
    EXPECT_TRUE(extensions->allChromeExtensions().isEmpty());
    EXPECT_TRUE(extensions->allFirefoxExtensions().isEmpty());
    EXPECT_EQ(namesOf(extensions->allWidgets()), QStringList{"Weather"});
    EXPECT_EQ(extensions->extensionCount(), 1);
}

TEST_F(ExtensionInventory, SafariListsExtensionArchivesWithTheirSizeAndOwnRow)
{
    const QString folder = SearchApplications::safariExtensionsFolder();
    TestFiles::write(folder + "/AdGuard.safariextz", QByteArray(700, 'a'));
    // The odd capitals check that the extension is matched without regard to case and still cut
    // from the name.
    TestFiles::write(folder + "/Old.SafariExtZ", QByteArray(10, 'a'));
    // Lies in the same folder but is no archive, so it must not become an item.
    TestFiles::write(folder + "/Extensions.plist", "x");
    extensions->scanExtensionWithSafari();

    const AppItemList items = extensions->allSafariExtensions();
    QStringList names = namesOf(items);
    names.sort();
    EXPECT_EQ(names, (QStringList{"AdGuard", "Old"}));
    const AppItemPtr adguard = named(items, "AdGuard");
    ASSERT_TRUE(adguard);
    EXPECT_EQ(adguard->image(), "extension_icon");
    EXPECT_EQ(adguard->size(), 700);
    EXPECT_FALSE(adguard->chromExtension());
    ASSERT_EQ(adguard->fileDatas().size(), 1);
    EXPECT_EQ(adguard->fileDatas().first()->path(), folder + "/AdGuard.safariextz");
    // A found add-on starts unticked; nothing is chosen for removal by the search itself.
    EXPECT_FALSE(adguard->fileDatas().first()->isCheck());
}

TEST_F(ExtensionInventory, BrowserAddOnsOnlyGetLeftoversTheMatchingRulesAllow)
{
    // Named like Library folders, or without a name: only the add-on's own row.
    QDir().mkpath(home() + "/Library/Preferences");
    QDir().mkpath(home() + "/Library/Safari");
    TestFiles::write(home() + "/Library/Caches/a_b", "x");
    // The one leftover that may be claimed: its name starts with "Notes", the name of an add-on
    // below.
    TestFiles::write(home() + "/Library/Caches/Notes_cache", "x");
    const QString folder = SearchApplications::safariExtensionsFolder();
    // Two names equal Library folders created above and one is empty before its extension. If such
    // a name were matched loosely, whole folders would become rows of the add-on.
    for (const char *name : {"Preferences.safariextz", "Safari.safariextz", ".safariextz", "Notes.safariextz"})
        TestFiles::write(folder + "/" + QString(name), QByteArray(100, 'x'));
    extensions->scanExtensionWithSafari();
    for (const AppItemPtr &item : extensions->allSafariExtensions()) {
        QStringList rows;
        for (const SubAppFileObjPtr &row : item->fileDatas())
            rows.append(row->path());
        // The order counts too: the add-on's own file first, then the cache file.
        if (item->name() == "Notes")
            EXPECT_EQ(rows, (QStringList{item->path(), home() + "/Library/Caches/Notes_cache"}));
        else
            EXPECT_EQ(rows, QStringList{item->path()}) << item->name().toStdString();
    }
}

TEST_F(ExtensionInventory, ChromeListsExtensionsOfTheSettingsWithTheirIcons)
{
    const QString folder = chromeProfile() + "/Extensions";
    // Of Alpha's two declared icons only the 128 one is on disk, so that is the one expected.
    TestFiles::write(folder + "/aaaa/1.0/icons/a128.png", "png");
    TestFiles::write(folder + "/bbbb/2.1/other.png", "png");
    TestFiles::write(folder + "/cccc/1/main.js", QByteArray(400, 'j'));
    TestFiles::write(folder + "/dddd/1/x.png", "png");
    // This folder has no entry in the settings, so it must not be listed.
    TestFiles::write(folder + "/leftover/1/x.js", "x");
    TestFiles::write(home() + "/outside/secret.png", "secret");
    TestFiles::write(folder + "/eeee/1/link-target.txt", "x");
    // The link makes icons/secret.png a path without ".." that still ends outside the extension,
    // which is Epsilon's case.
    QFile::link(home() + "/outside", folder + "/eeee/1/icons");
    QJsonObject settings{
        {"aaaa", chromeEntry("Alpha", QJsonObject{{"16", "icons/a16.png"}, {"128", "icons/a128.png"}}, true)},
        {"bbbb", chromeEntry("Beta", QJsonObject{{"48", "missing.png"}}, true)},
        {"cccc", chromeEntry("Gamma")},
        {"dddd", chromeEntry("Delta", QJsonObject{{"128", "../../../../../outside/secret.png"}}, true)},
        {"eeee", chromeEntry("Epsilon", QJsonObject{{"128", "icons/secret.png"}}, true)},
    };
    writeJson(chromeProfile() + "/Preferences", chromeDocument(settings));
    extensions->searchChromExtension();

    const AppItemList items = extensions->allChromeExtensions();
    QStringList names = namesOf(items);
    names.sort();
    EXPECT_EQ(names, (QStringList{"Alpha", "Beta", "Delta", "Epsilon", "Gamma"}));
    // An icon that is declared but not there, climbs out or passes a link gives the plain
    // "extension_icon". Gamma declares no icon at all and gets its own folder as the image.
    struct Case
    {
        const char *name;
        QString image;
    } cases[] = {
        {"Alpha", folder + "/aaaa/1.0/icons/a128.png"},
        {"Beta", "extension_icon"},
        {"Gamma", folder + "/cccc"},
        {"Delta", "extension_icon"},
        {"Epsilon", "extension_icon"},
    };
    for (const Case &c : cases) {
        const AppItemPtr item = named(items, c.name);
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->image(), c.image) << c.name;
        EXPECT_TRUE(item->chromExtension());
    }
    const AppItemPtr gamma = named(items, "Gamma");
    EXPECT_EQ(gamma->path(), folder + "/cccc");
    // main.js alone has 400 bytes, so the measured folder cannot be smaller.
    EXPECT_GE(gamma->size(), 400);
    EXPECT_EQ(gamma->fileDatas().last()->path(), folder + "/cccc");
}

TEST_F(ExtensionInventory, ChromeReadsNonAsciiPreferencesAndFallsBackToSecurePreferencesOnlyWhenUnreadable)
{
    const QString folder = chromeProfile() + "/Extensions";
    TestFiles::write(folder + "/aaaa/1/x.js", "x");
    // Present from the start, so the first check also proves that a readable Preferences is not
    // mixed with this file.
    writeJson(chromeProfile() + "/Secure Preferences", chromeDocument(QJsonObject{{"aaaa", chromeEntry("From Secure")}}));

    // Real preferences hold non-ASCII text (a profile or add-on name).
    QJsonObject document = chromeDocument(QJsonObject{{"aaaa", chromeEntry(QString::fromUtf8("Zoë's Helper"))}});
    document.insert("profile", QJsonObject{{"name", QString::fromUtf8("Zoë")}});
    writeJson(chromeProfile() + "/Preferences", document);
    extensions->searchChromExtension();
    EXPECT_EQ(namesOf(extensions->allChromeExtensions()), QStringList{QString::fromUtf8("Zoë's Helper")});

    // Bytes that are not UTF-8 make the file unreadable, as garbage.
    TestFiles::write(chromeProfile() + "/Preferences", QJsonDocument(document).toJson().replace("Zo\xc3\xab", "Zo\xff"));
    // Replacing the two bytes of "ë" with 0xFF spoils the text, as that byte does not occur in
    // UTF-8. The second search must also replace the earlier list, or "Zoë's Helper" would still
    // be in it.
    extensions->searchChromExtension();
    EXPECT_EQ(namesOf(extensions->allChromeExtensions()), QStringList{"From Secure"});
}

// Two profiles end with ".default" and either may be picked, so the test asks which one it is and
// sets its expectations by that.
TEST_F(ExtensionInventory, FirefoxReadsOneDefaultProfileAndSkipsMissingDescriptors)
{
    const QString first = firefoxProfile("one.default");
    const QString second = firefoxProfile("two.default");
    firefoxProfile("three.default-release");
    for (const QString &folder : {first, second})
        TestFiles::write(folder + "/extensions/unpacked/icon.png", "PNG-unpacked");
    // The second add-on's file is not created, so its entry has to be skipped even though the JSON
    // is complete.
    writeAddons(first,
        QJsonArray{
            addon("First", first + "/extensions/unpacked", QJsonValue::Null), addon("Gone", first + "/extensions/gone.xpi", "x.png")});
    // The null size covers an add-on whose size is not known; it must read as 0.
    writeAddons(second, QJsonArray{addon("Second", second + "/extensions/unpacked", QJsonValue::Null, QJsonValue::Null)});
    const QString profile = SearchApplications::firefoxSettingPath();
    ASSERT_TRUE(profile == first || profile == second);
    const QString unpacked = profile + "/extensions/unpacked";

    extensions->searchFirefoxExtension();
    const AppItemList items = extensions->allFirefoxExtensions();
    // One item means that the two profiles were not merged.
    ASSERT_EQ(items.size(), 1);
    const AppItemPtr item = items.first();
    EXPECT_EQ(item->name(), profile == first ? "First" : "Second");
    EXPECT_EQ(item->size(), profile == first ? 1234 : 0);
    EXPECT_EQ(item->path(), unpacked);
    // The cached icon is named after the MD5 of the add-on's path, so the test can work out the
    // file name by itself.
    const QString cached = SearchApplications::firefoxIconCacheFolder() + "/" + StringAddition::MD5(unpacked) + ".png";
    EXPECT_EQ(item->image(), cached);
    // No icon was named in the JSON, so these bytes show that the icon.png in the add-on's folder
    // was found and copied.
    EXPECT_EQ(TestFiles::read(cached), "PNG-unpacked");
}

// A named pipe where an unpacked add-on's icon is found held the add-on list
// for good (and Stop with it): the icon is read without blocking, so the list
// ends, the add-on keeps the plain icon and nothing is cached.
TEST_F(ExtensionInventory, FirefoxIconThatIsAPipeIsRefusedNotWaitedOn)
{
    const QString profile = firefoxProfile("p.default");
    const QString unpacked = profile + "/extensions/unpacked";
    const QString pipe = unpacked + "/skin/badge.png";
    HostileFiles::place(HostileFiles::Pipe, pipe);
    writeAddons(profile, QJsonArray{addon("Piped", unpacked, "chrome://piped/content/badge.png")});
    // Makes sure the icon lookup really arrives at the pipe; otherwise the test would pass without
    // ever trying to read it. The reference says "content" while the file is in "skin", so it is
    // found by its file name.
    ASSERT_EQ(SearchApplications::iconPath(unpacked, "chrome://piped/content/badge.png"), pipe);

    ASSERT_TRUE(HostileFiles::endsInTime([this] { extensions->searchFirefoxExtension(); }, {pipe}));
    const AppItemList items = extensions->allFirefoxExtensions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first()->image(), "extension_icon");
    const QString cached = SearchApplications::firefoxIconCacheFolder() + "/" + StringAddition::MD5(unpacked) + ".png";
    EXPECT_FALSE(QFileInfo::exists(cached));
    // The hidden entries are included so that a half-written file in the cache would show up too.
    EXPECT_EQ(QDir(SearchApplications::firefoxIconCacheFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
    HostileFiles::clear(pipe);
}

// An accepted path would later be deleted with the add-on, so this runs the cleaning as well and
// checks that the outside folder survives.
TEST_F(ExtensionInventory, FirefoxAddOnPathsAreBelievedOnlyInsideTheProfile)
{
    const QString profile = firefoxProfile("p.default");
    const QString keep = home() + "/Documents/keep";
    TestFiles::write(keep + "/letter.txt", "mine");
    // Gives the one acceptable add-on a real folder, so "Relative" below names something that
    // exists and is refused only for its form.
    TestFiles::write(profile + "/extensions/inside@x/manifest.json", "{}");
    QDir().mkpath(profile + "/extensions");
    ASSERT_TRUE(QFile::link(home() + "/Documents", profile + "/extensions/linked"));
    ASSERT_TRUE(QFile::link(keep, profile + "/extensions/self@x"));
    // "Climbing out" starts with the profile's own path, so comparing the beginnings of the texts
    // would let it through. The profile folder itself is refused too, as removing it would take
    // the user's whole profile.
    const struct
    {
        const char *name;
        QString descriptor;
    } cases[] = {
        {"Inside", profile + "/extensions/inside@x"},
        {"Elsewhere", keep},
        {"Climbing out", profile + "/extensions/../../../../Documents/keep"},
        {"Through a link", profile + "/extensions/linked/keep"},
        {"A link itself", profile + "/extensions/self@x"},
        {"Relative", "extensions/inside@x"},
        {"The profile", profile},
    };
    QJsonArray addons;
    for (const auto &c : cases)
        addons.append(addon(c.name, c.descriptor, QJsonValue::Null));
    writeAddons(profile, addons);

    extensions->searchFirefoxExtension();
    const AppItemList items = extensions->allFirefoxExtensions();
    EXPECT_EQ(namesOf(items), QStringList{"Inside"});
    // Whatever was listed gets ticked, so an entry accepted by mistake would really be removed by
    // the cleaning below.
    for (const AppItemPtr &item : items)
        item->setItemEnable(true);
    // Has to come before cleanExtension, after the ticks are set, since it prepares what is to be
    // cleaned.
    extensions->createExtensionCleanData();
    extensions->cleanExtension();
    EXPECT_FALSE(QFileInfo::exists(profile + "/extensions/inside@x"));
    EXPECT_EQ(TestFiles::read(keep + "/letter.txt"), "mine");
    EXPECT_TRUE(QFileInfo::exists(profile + "/extensions.json"));
}

TEST_F(ExtensionInventory, FirefoxArchiveIconIsUnpackedOnceIntoATemporaryFolderAndCached)
{
    const QString profile = firefoxProfile("p.default");
    // The capitals check that an archive is recognised whatever the case of its extension.
    const QString archive = profile + "/extensions/Tool.XPI";
    ItunesTestHome::writeZip(archive,
        {{"manifest.json", "{}"}, {"skin/logo.png", "PNG-logo"}, {"skin/other/logo.png", "PNG-other"}, {"big.bin", QByteArray(5000, 'z')}});
    writeAddons(profile, QJsonArray{addon("Tool", archive, "chrome://tool/skin/logo.png")});
    // Both snapshots are taken after the archive is written and before the search, so any
    // difference comes from the search.
    const QStringList tempBefore = ownTemporaryFolders();
    const QStringList documentsBefore = treeOf(AppPaths::documentsPath());

    extensions->searchFirefoxExtension();
    const QString cached = SearchApplications::firefoxIconCacheFolder() + "/" + StringAddition::MD5(archive) + ".png";
    ASSERT_EQ(extensions->allFirefoxExtensions().size(), 1);
    EXPECT_EQ(extensions->allFirefoxExtensions().first()->image(), cached);
    EXPECT_EQ(TestFiles::read(cached), "PNG-logo");
    // The folder the icon was unpacked into must be gone again when the search returns.
    EXPECT_EQ(newTemporaryFolders(tempBefore, "skin/logo.png"), QStringList());
    QStringList documentsAfter = treeOf(AppPaths::documentsPath());
    // The cache folder and this one icon are the only additions allowed; they are taken out so
    // that the rest can be compared exactly.
    documentsAfter.removeAll("/cache");
    documentsAfter.removeAll("/cache/" + QFileInfo(cached).fileName());
    EXPECT_EQ(documentsAfter, documentsBefore);

    // The cache is used as it is: the archive is not read again.
    TestFiles::write(archive, "no longer a zip");
    extensions->searchFirefoxExtension();
    ASSERT_EQ(extensions->allFirefoxExtensions().size(), 1);
    // The archive can no longer be unpacked at this point, so the icon can only have come from the
    // cache.
    EXPECT_EQ(extensions->allFirefoxExtensions().first()->image(), cached);
    EXPECT_EQ(TestFiles::read(cached), "PNG-logo");
}

TEST_F(ExtensionInventory, FirefoxArchiveWithUnsafeEntriesWritesNothingAnywhere)
{
    const QString profile = firefoxProfile("p.default");
    QDir().mkpath(AppPaths::documentsPath() + "/keep");
    TestFiles::write(AppPaths::documentsPath() + "/keep/file.txt", "keep");
    // The first two archives also hold a proper icon.png, yet the plain icon is expected, so one
    // bad entry spoils the whole archive. In the third the mode 0120777 marks icon.png as a
    // symbolic link, and its content is the link's target.
    const QList<QList<ItunesTestHome::ZipEntry>> archives = {
        {{"/tmp/abs-icon.png", "PNG"}, {"icon.png", "PNG"}},
        {{"../../escaped-icon.png", "PNG"}, {"icon.png", "PNG"}},
        {{"icon.png", "/etc/passwd", 0120777}},
    };
    QJsonArray addons;
    int index = 0;
    // The names are awkward too, one empty and one climbing, so using a name as part of a path
    // would show in the tree comparison. The index pairs them with the archives: 0 absolute, 1
    // climbing, 2 link.
    for (const QString &name : {QString(""), QString("../x"), QString("Plain")}) {
        const QString archive = profile + QString("/extensions/bad%1.xpi").arg(index);
        ItunesTestHome::writeZip(archive, archives.at(index));
        addons.append(addon(name, archive, "icon.png"));
        ++index;
    }
    writeAddons(profile, addons);
    // Created up front so that the search making its cache folder does not count as a change.
    QDir().mkpath(SearchApplications::firefoxIconCacheFolder());
    const QStringList homeBefore = treeOf(home());
    const QStringList tempBefore = ownTemporaryFolders();
    const QStringList documentsBefore = treeOf(AppPaths::documentsPath());

    extensions->searchFirefoxExtension();
    const AppItemList items = extensions->allFirefoxExtensions();
    // All three add-ons stay listed; only their icons are refused.
    ASSERT_EQ(items.size(), 3);
    for (const AppItemPtr &item : items)
        EXPECT_EQ(item->image(), "extension_icon") << item->name().toStdString();
    EXPECT_EQ(treeOf(home()), homeBefore);
    // Checked for icon.png, because an unpacking that stopped halfway could have left that entry
    // behind.
    EXPECT_EQ(newTemporaryFolders(tempBefore, "icon.png"), QStringList());
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + "/../escaped-icon.png"));
    EXPECT_EQ(treeOf(AppPaths::documentsPath()), documentsBefore);
    EXPECT_TRUE(QDir(SearchApplications::firefoxIconCacheFolder()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists("/tmp/abs-icon.png"));
}

// Covers the lookup on its own: a reference is followed below the add-on's folder, then its file
// name is searched for there, and an empty string means no icon.
TEST_F(ExtensionInventory, IconPathFollowsTheReferenceInsideTheFolderOnly)
{
    const QString withIcon = home() + "/addons/withicon";
    TestFiles::write(withIcon + "/icon.png", "x");
    const QString addonFolder = home() + "/addons/chrome";
    TestFiles::write(addonFolder + "/content/img/logo.png", "x");
    TestFiles::write(addonFolder + "/deep/er/badge.png", "x");
    TestFiles::write(home() + "/outside/hidden.png", "x");
    // hidden.png exists behind this link, so the empty answers below show that neither the direct
    // path nor the search by name passes through it.
    QFile::link(home() + "/outside", addonFolder + "/linked");

    struct Case
    {
        QString folder;
        // Null and Undefined both stand for no reference; then only an icon.png directly in the
        // folder is taken.
        QJsonValue reference;
        QString expected;
    } cases[] = {
        {withIcon, QJsonValue::Null, withIcon + "/icon.png"},
        {addonFolder, QJsonValue::Null, ""},
        {addonFolder, QJsonValue::Undefined, ""},
        {addonFolder, "chrome://ext/content/img/logo.png", addonFolder + "/content/img/logo.png"},
        {addonFolder, "chrome://ext/skin/badge.png", addonFolder + "/deep/er/badge.png"},
        {addonFolder, "badge.png", addonFolder + "/deep/er/badge.png"},
        {addonFolder, "chrome://ext/../../outside/hidden.png", ""},
        {addonFolder, "chrome://ext/linked/hidden.png", ""},
        {addonFolder, "/outside/hidden.png", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SearchApplications::iconPath(c.folder, c.reference), c.expected) << c.reference.toString().toStdString();
}

// Apple's plug-ins and preference panes are left out, while an Apple widget is listed and marked
// as a system item.
TEST_F(ExtensionInventory, BundleKindsComeFromHomeAndSystemFoldersWithoutLinksOrAppleItems)
{
    const QString system = systemRoot() + "/Library";
    bundle(home() + "/Library/Internet Plug-Ins/Viewer.webplugin", "com.example.viewer");
    bundle(home() + "/Library/Internet Plug-Ins/Flash Player.plugin", "com.example.flash");
    bundle(system + "/Internet Plug-Ins/Quartz.plugin", "com.apple.quartz");
    bundle(home() + "/elsewhere/Linked.plugin", "com.example.linked");
    // The target is a proper bundle outside the plug-in folder, so its absence from the list comes
    // from the link alone.
    QFile::link(home() + "/elsewhere/Linked.plugin", home() + "/Library/Internet Plug-Ins/Linked.plugin");
    bundle(system + "/Widgets/Clock.wdgt", "com.apple.widget.clock");
    bundle(home() + "/Library/Widgets/Stocks.wdgt", "com.example.stocks");
    bundle(system + "/PreferencePanes/Apple.prefPane", "com.apple.preference.apple");
    bundle(system + "/PreferencePanes/Fuse.prefPane", "com.example.fuse");
    bundle(home() + "/Library/PreferencePanes/Mine.prefPane", "com.example.mine");
    // Not a bundle of the kind looked for in this folder, so it must not add to the count.
    TestFiles::write(home() + "/Library/PreferencePanes/readme.txt", "x");

    extensions->searchApplicationsOther();
    QStringList plugins = namesOf(extensions->allPlugins());
    plugins.sort();
    EXPECT_EQ(plugins, (QStringList{"Flash Player", "Viewer"}));
    // These lists are compared unsorted, so their order matters: the home widget comes before the
    // system one, while the system preference pane comes before the one from home.
    EXPECT_EQ(namesOf(extensions->allWidgets()), (QStringList{"Stocks", "Clock"}));
    EXPECT_EQ(namesOf(extensions->allPreferences()), (QStringList{"Fuse", "Mine"}));
    const AppItemPtr clock = extensions->allWidgets().last();
    EXPECT_TRUE(clock->isSystemApp());
    EXPECT_EQ(clock->bundleID(), "com.apple.widget.clock");
    EXPECT_EQ(clock->isSelected(), AppItem::None);
    EXPECT_GE(clock->size(), 300);
    // Two plug-ins, two widgets and two preference panes make 6.
    EXPECT_EQ(extensions->extensionCount(), 6);
}

TEST_F(ExtensionInventory, SelectionStateSpansEveryRowOfTheGroup)
{
    EXPECT_EQ(SearchApplications::selectType({}), AppItem::None);
    AppItemPtr empty = AppItem::create();
    // An item whose row list is empty has nothing to tick. Alone it gives None, and beside a fully
    // ticked item it must not lower All to Some.
    empty->setFileDatas({});
    EXPECT_EQ(SearchApplications::selectType({empty}), AppItem::None);

    const QString folder = SearchApplications::safariExtensionsFolder();
    TestFiles::write(folder + "/One.safariextz", QByteArray(10, 'a'));
    TestFiles::write(folder + "/Two.safariextz", QByteArray(20, 'a'));
    extensions->scanExtensionWithSafari();
    const AppItemList items = extensions->allSafariExtensions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_FALSE(extensions->hasExtensionCheck());
    items.first()->setItemEnable(true);
    // One of two add-ons is ticked, whichever was listed first, so the group is Some.
    EXPECT_EQ(SearchApplications::selectType(items), AppItem::Some);
    EXPECT_EQ(SearchApplications::selectType({items.first(), empty}), AppItem::All);
    EXPECT_TRUE(extensions->hasExtensionCheck());
    items.last()->setItemEnable(true);
    EXPECT_EQ(SearchApplications::selectType(items), AppItem::All);
    // With both ticked the sizes add up to 10 + 20 = 30.
    EXPECT_EQ(extensions->selectSize(), 30);
}
