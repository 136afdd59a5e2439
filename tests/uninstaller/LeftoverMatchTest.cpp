/*
 * Checks the rules that decide whether a file name, launch agent, Dock entry or installer belongs
 * to an application. The tests mostly run tables: each row holds the inputs and the expected
 * verdict, and a loop passes it to one LeftoverMatch function, so a new rule can be covered by a
 * new row. The functions get plain strings, maps and lists; only the bundle containment test
 * builds files and links on disk, because its answer depends on where a path really leads. EXPECT
 * macros do not end a test, so one wrong row does not hide the rows after it.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "uninstaller/LeftoverMatch.h"

namespace {
// Rows are filled by position, so the order of the fields is the order of the table columns.
struct NameCase
{
    const char *entry;
    const char *bundleID;
    const char *word;
    bool expected;
};
} // namespace

TEST(LeftoverMatchTest, CommonFolders)
{
    // Identifier and word are separate keys, and either one is enough: "Backup_1" matches with an
    // empty identifier. The word is case-sensitive and must be the whole name or be followed by a
    // separator such as the underscore, which is why "ProductHelper" fails. Reserved names are
    // compared whole: "Safari" is refused, but "Safari_data" still matches by its word.
    const QList<NameCase> cases = {
        // The table for com.vendor.Product with the key word Product.
        {"com.vendor.Product.plist", "com.vendor.Product", "Product", true},
        {"Product_cache", "com.vendor.Product", "Product", true},
        {"Product", "com.vendor.Product", "Product", true},
        {"ProductHelper", "com.vendor.Product", "Product", false},
        {"product_cache", "com.vendor.Product", "Product", false},
        // An empty identifier or word matches nothing loosely.
        {"any_thing", "", "", false},
        {"", "", "", false},
        {"Backup_1", "", "Backup", true},
        {"com.other.plist", "", "Product", false},
        // A two-letter word only matches a name that equals it.
        {"Go_cache", "com.go.Go", "Go", false},
        {"Go", "com.go.Go", "Go", true},
        // Names the Library itself uses are nobody's leftovers.
        {"Preferences", "com.x.Preferences", "Preferences", false},
        {"Safari", "com.x.Safari", "Safari", false},
        {"caches", "com.x.caches", "caches", false},
        {"Safari_data", "com.x.Safari", "Safari", true},
    };
    // The rows share one assertion, so the streamed values are what identifies the failing one.
    for (const NameCase &c : cases)
        EXPECT_EQ(LeftoverMatch::matchesCommon(c.entry, c.bundleID, c.word), c.expected)
            << c.entry << " / " << c.bundleID << " / " << c.word;
}

TEST(LeftoverMatchTest, SupportFolderShortKeyIsAWholeWord)
{
    // The key here comes from the identifier, not from the word: with the word "Prod" the key is
    // still "Product". It must stand as a whole word, bounded by the ends of the name, a space or
    // a hyphen, so "old-Product-2" matches and "ProductData" does not.
    const QList<NameCase> cases = {
        {"Product Backup", "com.vendor.Product", "Prod", true},
        {"Product", "com.vendor.Product", "Prod", true},
        {"ProductData", "com.vendor.Product", "Prod", false},
        {"MyProduct", "com.vendor.Product", "Prod", false},
        {"old-Product-2", "com.vendor.Product", "Prod", true},
        // "com.example.app": the short key "app" no longer claims every name holding it.
        {"Happy Apps", "com.example.app", "Example", false},
        {"app", "com.example.app", "Example", true},
        {"webapp", "com.example.app", "Example", false},
        // A two-letter last part: the whole identifier is the key.
        {"io", "com.vendor.io", "Vendor", false},
        {"com.vendor.io cache", "com.vendor.io", "Vendor", true},
        {"Logs", "com.vendor.Logs", "Logs", false},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(LeftoverMatch::matchesSupport(c.entry, c.bundleID, c.word), c.expected) << c.entry << " / " << c.bundleID;
    // The key is the last dotted part unless that part is too short to be distinctive: "app" with
    // three letters is used, "io" with two is not, and the whole identifier takes its place.
    EXPECT_EQ(LeftoverMatch::shortKey("com.vendor.Product"), "Product");
    EXPECT_EQ(LeftoverMatch::shortKey("com.vendor.io"), "com.vendor.io");
    EXPECT_EQ(LeftoverMatch::shortKey(""), "");
    // The vendor is the middle part of the identifier and is compared without regard to case:
    // "Vendor" fits "vendor".
    EXPECT_TRUE(LeftoverMatch::isVendorFolder("Vendor", "com.vendor.Product"));
    EXPECT_FALSE(LeftoverMatch::isVendorFolder("Other", "com.vendor.Product"));
    EXPECT_FALSE(LeftoverMatch::isVendorFolder("Vendor", ""));
}

TEST(LeftoverMatchTest, PrivateFoldersAndInstallers)
{
    // No word is passed here, so the identifier is the only evidence. An empty one has to be
    // refused explicitly, since every string begins with the empty string.
    EXPECT_TRUE(LeftoverMatch::matchesPrivate("com.vendor.Product.tmp", "com.vendor.Product"));
    EXPECT_FALSE(LeftoverMatch::matchesPrivate("anything", ""));
    // The application name must start the file name and must not run on into a letter or digit:
    // "Go-1.2.pkg" passes, "Gondola Setup.dmg" and "Product2.dmg" do not. Unlike in the common
    // folders, a two-letter name may be followed by more text.
    const QList<std::tuple<const char *, const char *, bool>> installers = {
        {"Gondola Setup.dmg", "Go", false},
        {"Go Setup.dmg", "Go", true},
        {"Go-1.2.pkg", "Go", true},
        {"Product.dmg", "Product", true},
        {"Product2.dmg", "Product", false},
        {"MyProduct.dmg", "Product", false},
        {"product.dmg", "Product", false},
        {"x.dmg", "", false},
    };
    for (const auto &[file, app, expected] : installers)
        EXPECT_EQ(LeftoverMatch::matchesInstaller(file, app), expected) << file << " / " << app;
}

TEST(LeftoverMatchTest, LaunchAgentRules)
{
    // The file must end in ".plist", so a backup copy is no agent. The system's own agents are
    // refused, and the last line shows that such a name is found in the middle of a file name too.
    EXPECT_TRUE(LeftoverMatch::isAgentFile("com.vendor.agent.plist"));
    EXPECT_FALSE(LeftoverMatch::isAgentFile("com.vendor.agent.plist.bak"));
    EXPECT_FALSE(LeftoverMatch::isAgentFile("com.apple.FolderActions.folders.plist"));
    EXPECT_FALSE(LeftoverMatch::isAgentFile("x.com.apple.addressbook.scheduledsync.y.plist"));

    struct ProgramCase
    {
        QVariantMap agent;
        QString program;
    };
    // Without a "Program" key the arguments are searched, and the first one is not simply taken:
    // "/bin/sh" and "/usr/bin/x" are passed over for the path that leads into a bundle or a
    // support folder. If no argument qualifies, the result is empty, so a shared system tool is
    // never reported as the agent's program.
    const QList<ProgramCase> programs = {
        {{{"Program", "/opt/tool"}}, "/opt/tool"},
        {{{"ProgramArguments", QVariantList{"/bin/sh", "-c", "/Applications/A.APP/Contents/MacOS/a"}}},
            "/Applications/A.APP/Contents/MacOS/a"},
        {{{"ProgramArguments", QVariantList{"/usr/bin/x", "/Library/Application Support/V/helper"}}},
            "/Library/Application Support/V/helper"},
        {{{"ProgramArguments", QVariantList{"/usr/bin/x", "--flag"}}}, ""},
        {{{"Label", "only"}}, ""},
    };
    for (const ProgramCase &c : programs)
        EXPECT_EQ(LeftoverMatch::agentProgram(c.agent), c.program);

    // "/Applications/A.app" is also the beginning of "/Applications/A.application/x/a", so the
    // bundle path only counts when a path separator follows it.
    EXPECT_TRUE(LeftoverMatch::agentBelongsByProgram("/Applications/A.app/Contents/MacOS/a", "/Applications/A.app"));
    EXPECT_FALSE(LeftoverMatch::agentBelongsByProgram("/Applications/A.application/x/a", "/Applications/A.app"));
    EXPECT_FALSE(LeftoverMatch::agentBelongsByProgram("", "/Applications/A.app"));
    EXPECT_TRUE(LeftoverMatch::agentBelongsByName("COM.VENDOR.A.agent.plist", "com.vendor.a"));
    EXPECT_FALSE(LeftoverMatch::agentBelongsByName("anything.plist", ""));
}

TEST(LeftoverMatchTest, AppPathFromExe)
{
    // The innermost bundle wins: a login item helper inside A.app yields H.app, not A.app. The
    // extension must be exactly ".app" in either case, so "Tool.application" is no bundle, and a
    // path without a bundle comes back unchanged.
    const QList<QPair<QString, QString>> cases = {
        {"/Applications/A.app", "/Applications/A.app"},
        {"/Applications/A.APP", "/Applications/A.APP"},
        {"/Applications/A.app/Contents/MacOS/a", "/Applications/A.app"},
        {"/Applications/A.app/Contents/Library/LoginItems/H.app/Contents/MacOS/h", "/Applications/A.app/Contents/Library/LoginItems/H.app"},
        {"/opt/Tool.application/bin/tool", "/opt/Tool.application/bin/tool"},
        {"/usr/bin/tool", "/usr/bin/tool"},
        {"", ""},
    };
    // QString has no operator for standard streams, hence the conversion for the message.
    for (const auto &c : cases)
        EXPECT_EQ(LeftoverMatch::getAppPathFromExe(c.first), c.second) << c.first.toStdString();
}

TEST(LeftoverMatchTest, ProgramInsideBundle)
{
    // Two links are prepared: "Linked" sits inside the bundle but leads out of it, and "Alias.app"
    // lies outside but leads to the bundle.
    const QString bundle = TestEnvironment::home() + "/Applications/A.app";
    TestFiles::write(bundle + "/Contents/MacOS/a");
    TestFiles::write(TestEnvironment::home() + "/elsewhere/tool");
    QFile::link(TestEnvironment::home() + "/elsewhere", bundle + "/Contents/Linked");
    QFile::link(bundle, TestEnvironment::home() + "/Applications/Alias.app");
    EXPECT_TRUE(LeftoverMatch::programInsideBundle(bundle + "/Contents/MacOS/a", bundle));
    // The bundle is not inside itself; otherwise removing a program could take the whole
    // application.
    EXPECT_FALSE(LeftoverMatch::programInsideBundle(bundle, bundle));
    // The three ".." climb from Contents to A.app, to Applications and to the home folder, so the
    // path ends at the existing elsewhere/tool although its text begins with the bundle path.
    EXPECT_FALSE(LeftoverMatch::programInsideBundle(bundle + "/Contents/../../../elsewhere/tool", bundle));
    EXPECT_FALSE(LeftoverMatch::programInsideBundle(bundle + "/Contents/Linked/tool", bundle));
    EXPECT_FALSE(LeftoverMatch::programInsideBundle(TestEnvironment::home() + "/Applications/A.apple/x", bundle));
    // A bundle that is reached through a link is refused, even though the program lies below it by
    // text and on disk.
    EXPECT_FALSE(LeftoverMatch::programInsideBundle(
        TestEnvironment::home() + "/Applications/Alias.app/Contents/MacOS/a", TestEnvironment::home() + "/Applications/Alias.app"));
    EXPECT_FALSE(LeftoverMatch::programInsideBundle("relative/a", bundle));
}

TEST(LeftoverMatchTest, DockLookUp)
{
    // A null string leaves the key out, while an empty one stores an empty value, so both forms of
    // a missing identifier or label can be built.
    const auto tile = [](const QString &identifier, const QString &label) {
        QVariantMap data;
        if (!identifier.isNull())
            data.insert("bundle-identifier", identifier);
        if (!label.isNull())
            data.insert("file-label", label);
        return QVariant(QVariantMap{{"tile-data", data}});
    };
    // Positions count from zero and include entries that cannot match: the plain string is 0 and
    // the empty tile is 1, so Mail is 2. The index can therefore be used on the same list.
    const QVariantList apps = {QString("not a dictionary"), tile("", ""), tile("com.vendor.Mail", "Mail"), tile(QString(), "Product"),
        tile("com.vendor.product", "Other")};
    // The tile at 1 has an empty identifier and label; an empty search must not find it.
    EXPECT_EQ(LeftoverMatch::dockEntryIndex(apps, ""), -1);
    EXPECT_EQ(LeftoverMatch::dockEntryIndex(apps, "COM.VENDOR.MAIL"), 2);
    // Identifier or label, per entry in order, ignoring case.
    EXPECT_EQ(LeftoverMatch::dockEntryIndex(apps, "product"), 3);
    EXPECT_EQ(LeftoverMatch::dockEntryIndex(apps, "com.vendor.product"), 4);
    EXPECT_EQ(LeftoverMatch::dockEntryIndex(apps, "missing"), -1);
}

TEST(LeftoverMatchTest, AnIdentifierNamesItselfAndWhatFollowsADotOnly)
{
    // What follows the identifier must be a dot and then at least one character, so
    // "org.mozilla.firefox." fails. An identifier as short as "ab" does not even name itself.
    const QList<std::tuple<const char *, const char *, bool>> cases = {
        {"org.mozilla.firefox", "org.mozilla.firefox", true},
        {"org.mozilla.firefox.plist", "org.mozilla.firefox", true},
        {"org.mozilla.firefox.helper", "org.mozilla.firefox", true},
        {"org.mozilla.firefoxdeveloperedition.plist", "org.mozilla.firefox", false},
        {"org.mozilla.firefox.", "org.mozilla.firefox", false},
        {"x.org.mozilla.firefox", "org.mozilla.firefox", false},
        {"ab", "ab", false},
        {"anything", "", false},
    };
    for (const auto &[name, identifier, expected] : cases)
        EXPECT_EQ(LeftoverMatch::namesIdentifier(name, identifier), expected) << name << " / " << identifier;
    // The same boundary must hold in the functions built for folders and agents, where
    // "com.vendor.Product" also begins "com.vendor.Productivity".
    EXPECT_FALSE(LeftoverMatch::matchesCommon("org.mozilla.firefoxdeveloperedition.plist", "org.mozilla.firefox", "firefox"));
    EXPECT_FALSE(LeftoverMatch::matchesPrivate("com.vendor.Productivity", "com.vendor.Product"));
    EXPECT_FALSE(LeftoverMatch::agentBelongsByName("com.vendor.productivity.agent.plist", "com.vendor.Product"));
}

TEST(LeftoverMatchTest, AnEntryALongerIdentifierOrNameOfAnotherApplicationNamesIsThatOnes)
{
    // The list contains the application in question as well, which must not claim its own files.
    // The one named "acme" shares only the vendor part of the identifiers and claims nothing here.
    const QList<LeftoverMatch::InstalledApp> installed = {
        {"Foo Pro", "acme", "com.acme.Foo.Pro", "/Applications/Foo Pro.app"},
        {"acme", "other", "com.other.acme", "/Applications/acme.app"},
        {"Foo", "acme", "com.acme.Foo", "/Applications/Foo.app"},
    };
    const QStringList names = {"Foo", "Foo", "Foo"};
    // The longest match decides: "com.acme.Foo.Pro.plist" fits "com.acme.Foo" too, but the
    // installed "com.acme.Foo.Pro" is longer and takes it. No installed name fits "Foo Backup"
    // better than "Foo".
    const QList<std::tuple<const char *, bool>> cases = {
        {"com.acme.Foo.Pro.plist", true},
        {"Foo Pro", true},
        {"Foo Pro_cache", true},
        {"com.acme.Foo.plist", false},
        {"Foo", false},
        {"Foo Backup", false},
    };
    for (const auto &[entry, claimed] : cases)
        EXPECT_EQ(LeftoverMatch::claimedByOther(entry, "com.acme.Foo", names, "/Applications/Foo.app", installed), claimed) << entry;
    // Only a copy at a different path counts as elsewhere. The trailing slash in the next line
    // must not make the same bundle look like a second one.
    EXPECT_TRUE(LeftoverMatch::installedElsewhere("com.acme.Foo", "/Downloads/Foo.app", installed));
    EXPECT_FALSE(LeftoverMatch::installedElsewhere("com.acme.Foo", "/Applications/Foo.app/", installed));
    EXPECT_FALSE(LeftoverMatch::installedElsewhere("", "/Downloads/x.app", installed));
}
