/*
 * Checks the helpers of CommonFunction against fixed expectations: texts for sizes, memory and
 * dates, rules for paths and folders, name tests, and features that depend on the platform. The
 * plain tests mostly walk tables of input and expected output, with the input traced so that a
 * failing row can be told apart. Tests on the CommonFunctionPlatform fixture first plant the state
 * that the helpers read, such as a version, a process folder, a helper directory or a notifier,
 * and TearDown clears it again. Files are created below the folders that TestEnvironment gives.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/AliasFile.h"
#include "platform/AppPaths.h"
#include "platform/LoginItemSwitch.h"
#include "platform/ProcessList.h"
#include "platform/SystemVersion.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotifier.h"
#include "public/CommonFunction.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

// One byte count with the results expected from four functions: `text` from getSizeString, `text2`
// from getSizeString2, `number` from getSizeString4 and `unit` from getSizeString5.
struct SizeCase
{
    qint64 n;
    const char *text;
    const char *text2;
    const char *number;
    const char *unit;
};

} // namespace

// Units step by 1000, and a count exactly on a step stays in the smaller unit: 1000 is "1000 B"
// while 1001 is "1.0 KB". Bytes show no decimals, KB and MB one, GB two, so 123456789012 / 1e9 =
// 123.4568 becomes "123.46". Zero and negative counts both read "0.0 KB", not "0 B".
TEST(CommonFunction, SizeTextsFollowTheDecimalTable)
{
    // `text` is the number and unit joined by one space. `text2` widens the gap to four spaces
    // before B and three before the longer units, except for zero and negative counts, which keep
    // one space.
    const SizeCase cases[] = {
        {-5, "0.0 KB", "0.0 KB", "0.0", "KB"},
        {0, "0.0 KB", "0.0 KB", "0.0", "KB"},
        {1, "1 B", "1    B", "1", "B"},
        {1000, "1000 B", "1000    B", "1000", "B"},
        {1001, "1.0 KB", "1.0   KB", "1.0", "KB"},
        // 1050 / 1000 in single precision is 1.04999995, so it rounds down.
        {1050, "1.0 KB", "1.0   KB", "1.0", "KB"},
        {1000000, "1000.0 KB", "1000.0   KB", "1000.0", "KB"},
        {1000001, "1.0 MB", "1.0   MB", "1.0", "MB"},
        {1000000000, "1000.0 MB", "1000.0   MB", "1000.0", "MB"},
        {1000000001, "1.00 GB", "1.00   GB", "1.00", "GB"},
        {123456789012LL, "123.46 GB", "123.46   GB", "123.46", "GB"},
    };
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(CommonFunction::getSizeString(c.n), QLatin1String(c.text));
        EXPECT_EQ(CommonFunction::getSizeString2(c.n), QLatin1String(c.text2));
        EXPECT_EQ(CommonFunction::getSizeString4(c.n), QLatin1String(c.number));
        EXPECT_EQ(CommonFunction::getSizeString5(c.n), QLatin1String(c.unit));
    }
}

// The input is a number of 4096-byte pages, so 256 pages are 1024 KB, the last value still shown
// in KB. Above that getMemorySizeString divides the KB by 1000, and the other three functions
// divide by 1024. Hence 262144 pages, or 1048576 KB, read "1048.6 MB" in one and "1024.0MB" in the
// other.
TEST(CommonFunction, MemoryTextsFollowThePageTable)
{
    struct MemoryCase
    {
        double pages;
        const char *text;
        const char *compact;
        const char *number;
        const char *unit;
    };
    const MemoryCase cases[] = {
        {0, "0.0 KB", "0.0KB", "0.0", "KB"},
        {256, "1024.0 KB", "1024.0KB", "1024.0", "KB"},
        {257, "1.0 MB", "1.0MB", "1.0", "MB"},
        {262144, "1048.6 MB", "1024.0MB", "1024.0", "MB"},
        {262145, "1.05 GB", "1.00GB", "1.00", "GB"},
        {1572864, "6.29 GB", "6.00GB", "6.00", "GB"},
    };
    for (const MemoryCase &c : cases) {
        SCOPED_TRACE(c.pages);
        EXPECT_EQ(CommonFunction::getMemorySizeString(c.pages), QLatin1String(c.text));
        EXPECT_EQ(CommonFunction::getMemorySizeString7(c.pages), QLatin1String(c.compact));
        EXPECT_EQ(CommonFunction::getMemorySizeString4(c.pages), QLatin1String(c.number));
        EXPECT_EQ(CommonFunction::getMemorySizeString8(c.pages), QLatin1String(c.unit));
    }

    // Whole numbers only, with MB cut rather than rounded: 1048.576 gives "1048 MB". The GB rows
    // agree with rounding up to a multiple of 4: counted in steps of 1024, 1024000 pages are about
    // 3.91 GB and give 4, while 1280000 pages are about 4.88 GB and give 8.
    const std::pair<qint64, const char *> whole[] = {
        {0, "0 KB"},
        {256, "1024 KB"},
        {257, "1 MB"},
        {262144, "1048 MB"},
        {262145, "4 GB"},
        {1024000, "4 GB"},
        {1280000, "8 GB"},
        {1572864, "8 GB"},
    };
    for (const auto &[pages, text] : whole) {
        SCOPED_TRACE(pages);
        EXPECT_EQ(CommonFunction::getMemorySizeString9(pages), QLatin1String(text));
    }
}

// Parsing accepts only the zero-padded year-month-day form that dateStr writes. Missing zeros,
// another field order, a day that does not exist, empty text and trailing characters each give an
// invalid date. The time of day is lost on the way, so a parsed date is the start of that day.
TEST(CommonFunction, DateTextsRoundTripAndRejectOtherShapes)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(13, 4, 5));
    EXPECT_EQ(CommonFunction::dateStr(when), "2024-03-05");
    EXPECT_EQ(CommonFunction::dateStr2(when), "03/05/2024");
    EXPECT_EQ(CommonFunction::date("2024-03-05"), QDate(2024, 3, 5).startOfDay());
    for (const char *bad : {"2024-3-5", "05/03/2024", "2024-02-30", "", "2024-03-05x"})
        EXPECT_FALSE(CommonFunction::date(QLatin1String(bad)).isValid()) << bad;

    // A default-constructed QLocale is a copy of the current default. That default is shared by
    // the whole process, so it is put back right after the call, before any check can fail.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString medium = CommonFunction::dateToString(when);
    QLocale::setDefault(previous);
    // Medium style: abbreviated month, no weekday, seconds, no time zone.
    EXPECT_TRUE(medium.startsWith("Mar 5, 2024 1:04:05")) << medium.toStdString();
    // The end is checked apart from the start because the space before "PM" is a plain one or a
    // narrow no-break one, depending on the locale data Qt was built with.
    EXPECT_TRUE(medium.endsWith("PM")) << medium.toStdString();
}

TEST(CommonFunction, LastOpenDateIsTheModificationNeverTheAccess)
{
    // Any read refreshes the access time (a digest of the file by a later
    // scan), so a file read since cannot look recently used.
    const QString path = TestEnvironment::home() + "/last-open.txt";
    TestFiles::write(path, "x");
    const QByteArray raw = QFile::encodeName(path);
    // The array for utimensat holds the access time first and the modification time second. An
    // ASSERT inside a lambda leaves only the lambda, so the test itself would go on after a
    // failure here.
    const auto setTimes = [&](time_t accessed, time_t modified) {
        const struct timespec times[2] = {{accessed, 0}, {modified, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, raw.constData(), times, 0), 0);
    };

    // The access time is put once after and once before the modification time. A helper that took
    // the later or the earlier of the two would pass one of these checks and fail the other.
    setTimes(2000000000, 1600000000);
    EXPECT_EQ(CommonFunction::lastOpenDate(path).toSecsSinceEpoch(), 1600000000);
    setTimes(1500000000, 1600000000);
    EXPECT_EQ(CommonFunction::lastOpenDate(path).toSecsSinceEpoch(), 1600000000);
    EXPECT_FALSE(CommonFunction::lastOpenDate(path + ".missing").isValid());
}

// isSubPath accepts the folder itself as well as what lies below it, while isSubPath2 wants the
// path strictly below. The root is the exception: both accept "/" in "/", and even a relative path
// counts as inside it. An empty path or an empty folder matches nothing.
TEST(CommonFunction, SubPathTestsCompareWholeComponents)
{
    struct Case
    {
        const char *path;
        const char *folder;
        bool sub;
        bool sub2;
    };
    // Rows such as "/a/bc" in "/a/b" fail a plain prefix comparison, because the text matches but
    // the component does not. The row "/x/y/x/y" repeats the folder's text further on, which must
    // not disturb the match at the start.
    const Case cases[] = {
        {"/a/b", "/a/b", true, false},
        {"/a/b/c", "/a/b", true, true},
        {"/a/bc", "/a/b", false, false},
        {"/a/bc/d", "/a/b", false, false},
        {"/a", "/a/b", false, false},
        {"/x/y/x/y", "/x/y", true, true},
        {"/anything", "/", true, true},
        {"/", "/", true, true},
        {"relative/path", "/", true, true},
        // A trailing separator names the same folder.
        {"/a/b/c", "/a/b/", true, true},
        {"/a/b/", "/a/b", true, false},
        // Lexical "..": this path is /a/c, outside /a/b.
        {"/a/b/../c", "/a/b", false, false},
        {"", "/a", false, false},
        {"/a", "", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        EXPECT_EQ(CommonFunction::isSubPath(QLatin1String(c.path), QLatin1String(c.folder)), c.sub);
        EXPECT_EQ(CommonFunction::isSubPath2(QLatin1String(c.path), QLatin1String(c.folder)), c.sub2);
    }
}

// An entry is dropped when another entry lies strictly above it, wherever the two stand in the
// list, and the survivors keep their order and spelling. In {"/a/b/c", "/x", "/a/b/d", "/a"} the
// folder "/a" removes both entries below it, leaving {"/x", "/a"}. Equal entries do not remove
// each other, so a list of "/a/b" twice comes back unchanged.
TEST(CommonFunction, ReductionKeepsOnlyOutermostFolders)
{
    struct Case
    {
        QStringList input;
        QStringList expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{"/a/b/c", "/a/b"}, {"/a/b"}},
        {{"/a/b", "/a/b/c"}, {"/a/b"}},
        {{"/a/b", "/a/bc"}, {"/a/b", "/a/bc"}},
        {{"/a/b", "/a/bc/d"}, {"/a/b", "/a/bc/d"}},
        {{"/a/bc/d", "/a/b"}, {"/a/bc/d", "/a/b"}},
        {{"/a/b", "/a/b"}, {"/a/b", "/a/b"}},
        {{"/a/b/c", "/x", "/a/b/d", "/a"}, {"/x", "/a"}},
        {{"/x/1", "/a/b", "/x"}, {"/a/b", "/x"}},
        {{"/a/b/c", "/a/b/c", "/a/b"}, {"/a/b"}},
        {{"/a/b/", "/a/b/c"}, {"/a/b/"}},
        {{"/home/u", "/"}, {"/"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.join(", ").toStdString());
        EXPECT_EQ(CommonFunction::removePathForDuplicate(c.input), c.expected);
    }
}

TEST(CommonFunction, DirectorySizeCountsEmptyFilesAs1000AndNeverFollowsLinks)
{
    const QString root = TestEnvironment::home() + "/size-root";
    TestFiles::write(root + "/empty", "");
    TestFiles::write(root + "/ten", "0123456789");
    // 1000 for the empty file plus 10 for the other one.
    EXPECT_EQ(CommonFunction::directorySize(root), 1010);

    // Hidden entries and nested folders count; folders themselves add nothing.
    TestFiles::write(root + "/.hidden/deep/er/file", QByteArray(250, 'x'));
    // The 250 bytes of the nested file bring 1010 to 1260. The three folders on the way to it add
    // nothing, and the leading dot does not hide it.
    EXPECT_EQ(CommonFunction::directorySize(root), 1260);

    // A link to a big folder counts as the link itself: its own size, the length of its target text.
    const QString big = TestEnvironment::home() + "/big";
    // Far larger than everything else here, so a walk that followed the link would show at once in
    // the total.
    TestFiles::write(big + "/blob", QByteArray(100000, 'b'));
    ASSERT_TRUE(QFile::link(big, root + "/link"));
    EXPECT_EQ(CommonFunction::directorySize(root), 1260 + QFile::encodeName(big).size());

    // Only a real folder has a size here: a regular file gives 0 just as a missing path does,
    // although the file holds 10 bytes.
    EXPECT_EQ(CommonFunction::directorySize(root + "/ten"), 0);
    EXPECT_EQ(CommonFunction::directorySize(root + "/missing"), 0);
    // The walk does not enter a folder given as a link either.
    EXPECT_EQ(CommonFunction::directorySize(root + "/link"), 0);
    // A trailing slash does not change the total. The link inside the folder is still counted at
    // this point.
    EXPECT_EQ(CommonFunction::directorySize(root + "/"), CommonFunction::directorySize(root));

    EXPECT_EQ(CommonFunction::getDiskFileSize(0), 1000);
    EXPECT_EQ(CommonFunction::getDiskFileSize(7), 7);
}

// switchStandboxPath swaps a leading HOME folder for the real home and leaves other paths alone.
// The test points HOME at a made-up container folder to make the two differ. Its checks are
// EXPECTs, so a failed one still reaches the line that restores HOME for the tests that follow.
TEST(CommonFunction, SandboxPathRewritesOnlyTheProcessHomeComponent)
{
    const QString realHome = TestEnvironment::home();
    EXPECT_EQ(CommonFunction::homePath(), realHome);
    EXPECT_EQ(CommonFunction::switchStandboxPath(realHome + "/Library"), realHome + "/Library");

    const QByteArray savedHome = qgetenv("HOME");
    const QString container = TestEnvironment::root() + "/container";
    qputenv("HOME", container.toUtf8());
    EXPECT_EQ(CommonFunction::switchStandboxPath(container + "/Library/Caches"), realHome + "/Library/Caches");
    EXPECT_EQ(CommonFunction::switchStandboxPath(container), realHome);
    // This path begins with the text of the container path but names a sibling folder, so it must
    // come back untouched.
    EXPECT_EQ(CommonFunction::switchStandboxPath(container + "2/x"), container + "2/x");
    EXPECT_EQ(CommonFunction::switchStandboxPath("/etc/hosts"), "/etc/hosts");
    qputenv("HOME", savedHome);
}

TEST(CommonFunction, NameAndTextHelpers)
{
    // The suffix of the last component decides, in exact case, and a trailing slash is ignored.
    // Nothing needs to exist on disk. An application bundle is not a package in this sense.
    for (const char *package : {"/S/Foo.framework", "/x/a.docktileplugin", "/x/b.platform", "/x/c.xpc", "/x/d.theme", "/x/e.xpc/"})
        EXPECT_TRUE(CommonFunction::isPackage(QLatin1String(package))) << package;
    for (const char *other : {"/x/a.app", "/x/a.Framework", "/x/framework", "/x/a.xpc.zip", ""})
        EXPECT_FALSE(CommonFunction::isPackage(QLatin1String(other))) << other;

    // A leading dot makes a name hidden, and ".." follows that rule while "." alone is the
    // exception.
    EXPECT_TRUE(CommonFunction::hiddenFile(".DS_Store"));
    EXPECT_TRUE(CommonFunction::hiddenFile(".."));
    EXPECT_FALSE(CommonFunction::hiddenFile("."));
    EXPECT_FALSE(CommonFunction::hiddenFile(""));
    EXPECT_FALSE(CommonFunction::hiddenFile("name.txt"));

    // The code is cut at the first hyphen or underscore, whichever comes first, so "zh_Hant-TW"
    // gives "zh". A code without either is returned whole.
    const std::pair<const char *, const char *> languages[]
        = {{"zh_CN", "zh"}, {"en-US", "en"}, {"zh-Hans", "zh"}, {"zh_Hant-TW", "zh"}, {"en", "en"}, {"", ""}};
    for (const auto &[code, expected] : languages)
        EXPECT_EQ(CommonFunction::switchLanguage(QLatin1String(code)), QLatin1String(expected)) << code;

    EXPECT_EQ(CommonFunction::uppercaseFirstChar("scan"), "Scan");
    EXPECT_EQ(CommonFunction::uppercaseFirstChar(""), "");
    EXPECT_EQ(CommonFunction::uppercaseFirstChar(QString::fromUtf8("été")), QString::fromUtf8("Été"));
    // This letter takes two UTF-16 units in a QString. Uppercasing only the first unit would leave
    // the text as it was, so the helper has to treat the pair as one character.
    EXPECT_EQ(CommonFunction::uppercaseFirstChar(QString::fromUtf8("\U00010428x")), QString::fromUtf8("\U00010400x"));

    // The digest runs over the strings joined without a separator, here "abc", so where one string
    // ends and the next begins does not affect it.
    EXPECT_EQ(CommonFunction::addMD5({"a", "bc"}), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CommonFunction::addMD5({}), "d41d8cd98f00b204e9800998ecf8427e");
}

namespace {

// Keeps each notification as "title|text" in order of arrival, so a test can compare whole lists.
struct RecordingNotifier : UserNotifier
{
    void deliver(const QString &title, const QString &text) override { delivered << title + "|" + text; }
    QStringList delivered;
};

// Fixture for tests that change process-wide state. GoogleTest runs TearDown even after a failed
// ASSERT, so a test that stops halfway does not pass its settings on.
class CommonFunctionPlatform : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A test's notifier is a local variable of its body and is already destroyed when TearDown
        // runs, so the registered pointer must be replaced before anything can use it.
        UserNotifier::setInstance(nullptr);
        for (const char *key : {"MoravelSystemVersion", "Login", "Kestrune", "LanguageSetting"})
            UserDefaults::standard().removeObjectForKey(QLatin1String(key));
        ProcessList::setProcRoot(QString());
        AppPaths::setHelperDirectoryOverride(QString());
        // Takes the whole autostart folder away, so a login entry left by one test cannot make the
        // next one see a helper as switched on.
        QDir(TestEnvironment::home() + "/.config/autostart").removeRecursively();
    }
};

} // namespace

// osVersion gives the second number, or 0 when there is none, as for "11". The three comparisons
// do weigh the first number, since "11" counts as later than every 10.x. The third number plays no
// part: 10.8.5 is not after 10.8.2 here, and that answer turns true only at 10.9.
TEST_F(CommonFunctionPlatform, VersionTestsLookAtTheMinorNumber)
{
    struct Case
    {
        const char *version;
        int minor;
        bool after7;
        bool after8_2;
        bool after9;
    };
    const Case cases[] = {
        {"10.7", 7, false, false, false},
        {"10.8", 8, true, false, false},
        {"10.8.2", 8, true, false, false},
        {"10.8.5", 8, true, false, false},
        {"10.9", 9, true, true, false},
        {"10.10", 10, true, true, true},
        {"11", 0, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        UserDefaults::standard().setValue(SystemVersion::DefaultsKey, QLatin1String(c.version));
        EXPECT_EQ(CommonFunction::osVersion(), c.minor);
        EXPECT_EQ(CommonFunction::osVersionAfter10_7(), c.after7);
        EXPECT_EQ(CommonFunction::osVersionAfter10_8_2(), c.after8_2);
        EXPECT_EQ(CommonFunction::osVersionAfter10_9(), c.after9);
    }
}

// A temporary folder stands in for /proc, with one numbered folder per process and the name in its
// `comm` file. Names must match in full and in case, so neither "purgewell" nor "Purgewell2"
// counts.
TEST_F(CommonFunctionPlatform, MemoryCleaningSeesOnlyTheExactHelperNames)
{
    QTemporaryDir proc(TestEnvironment::root() + "/proc-XXXXXX");
    ProcessList::setProcRoot(proc.path());
    TestFiles::write(proc.path() + "/10/comm", "bash\n");
    TestFiles::write(proc.path() + "/11/comm", "purgewell\n");
    TestFiles::write(proc.path() + "/12/comm", "Purgewell2\n");
    EXPECT_TRUE(CommonFunction::getBSDProcessList().contains("bash"));
    EXPECT_FALSE(CommonFunction::hasMemoryCleaning());

    TestFiles::write(proc.path() + "/13/comm", "purgelite\n");
    EXPECT_TRUE(CommonFunction::hasMemoryCleaning());
    // The first match has to go before the second name is tried, or the last check would pass on
    // "purgelite" alone.
    QDir(proc.path() + "/13").removeRecursively();
    TestFiles::write(proc.path() + "/14/comm", "Purgewell\n");
    EXPECT_TRUE(CommonFunction::hasMemoryCleaning());
}

// Switching off takes effect only when neither the "Login" nor the "Kestrune" setting is true.
// Each is tried alone, so both are shown to hold the helper on by themselves. The steps build on
// one another: the helper has to be on before the calls that should leave it on.
TEST_F(CommonFunctionPlatform, StartAtLoginHelperStaysOnWhileAnotherFeatureNeedsIt)
{
    const QString helpers = TestEnvironment::root() + "/helpers";
    TestFiles::write(helpers + "/Quillet", "#!/bin/sh\n");
    QFile::setPermissions(helpers + "/Quillet", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    AppPaths::setHelperDirectoryOverride(helpers);
    const QString quillet = LoginItemSwitch::QuilletIdentifier;

    CommonFunction::startAutoRelease(true);
    ASSERT_TRUE(LoginItemSwitch::isEnabled(quillet));

    UserDefaults::standard().setBool("Login", true);
    CommonFunction::startAutoRelease(false);
    EXPECT_TRUE(LoginItemSwitch::isEnabled(quillet));

    UserDefaults::standard().setBool("Login", false);
    UserDefaults::standard().setBool("Kestrune", true);
    CommonFunction::startAutoRelease(false);
    EXPECT_TRUE(LoginItemSwitch::isEnabled(quillet));

    // With both settings false, the same call that was ignored twice now switches the helper off.
    UserDefaults::standard().setBool("Kestrune", false);
    CommonFunction::startAutoRelease(false);
    EXPECT_FALSE(LoginItemSwitch::isEnabled(quillet));

    // Without the helper nothing is switched on.
    QFile::remove(helpers + "/Quillet");
    CommonFunction::startAutoRelease(true);
    EXPECT_FALSE(LoginItemSwitch::isEnabled(quillet));
}

// aliasPath gives a null string both for an ordinary file and for an alias whose target is gone,
// so a caller cannot tell these two apart from the result alone.
TEST_F(CommonFunctionPlatform, AliasFilesResolveToTheirTargets)
{
    const QString target = TestEnvironment::home() + "/alias-target.txt";
    const QString alias = TestEnvironment::home() + "/alias";
    TestFiles::write(target, "t");
    ASSERT_TRUE(AliasFile::write(alias, target));
    EXPECT_TRUE(CommonFunction::isAlias(alias));
    EXPECT_EQ(CommonFunction::aliasPath(alias), target);

    EXPECT_FALSE(CommonFunction::isAlias(target));
    EXPECT_TRUE(CommonFunction::aliasPath(target).isNull());
    QFile::remove(target);
    EXPECT_TRUE(CommonFunction::aliasPath(alias).isNull());
}

// Below 10.9 sendNotification delivers nothing, with or without a tool name. From 10.9 on the
// title follows "LanguageSetting", and a change of that setting must show in the very next
// notification.
TEST_F(CommonFunctionPlatform, NotificationsAreTitledInTheInterfaceLanguageFrom10_9On)
{
    RecordingNotifier notifier;
    UserNotifier::setInstance(&notifier);

    UserDefaults::standard().setValue(SystemVersion::DefaultsKey, QStringLiteral("10.8.5"));
    CommonFunction::sendNotification("3 GB junk files can be cleaned");
    CommonFunction::sendNotification("2 files", "Duplicate Files");
    EXPECT_TRUE(notifier.delivered.isEmpty());

    UserDefaults::standard().setValue(SystemVersion::DefaultsKey, QStringLiteral("10.9"));
    UserDefaults::standard().setValue("LanguageSetting", QStringLiteral("en"));
    CommonFunction::sendNotification("3 GB junk files can be cleaned");
    // The English title has no placeholder, so the tool name does not show.
    CommonFunction::sendNotification("2 files", "Duplicate Files");
    EXPECT_EQ(notifier.delivered, (QStringList{"Scan Completed|3 GB junk files can be cleaned", "Scan Completed|2 files"}));
    EXPECT_FALSE(CommonFunction::isJa());

    // Empties the record so that the comparison below sees only the Japanese notification.
    notifier.delivered.clear();
    UserDefaults::standard().setValue("LanguageSetting", QStringLiteral("ja"));
    CommonFunction::sendNotification("x");
    EXPECT_EQ(notifier.delivered, QStringList{QString::fromUtf8("\u30b9\u30ad\u30e3\u30f3\u5b8c\u4e86|x")});
    EXPECT_TRUE(CommonFunction::isJa());
}

// An application must be a folder, so a regular file named Fake.app is refused along with a
// missing path. Images are known by content: the file "picture" has no suffix and still counts.
// Its bytes are given with an explicit length of 16 because they contain zeros, at which a plain C
// string would end.
TEST_F(CommonFunctionPlatform, ApplicationAndImageTests)
{
    const QString home = TestEnvironment::home();
    QDir().mkpath(home + "/Applications/Tool.app/Contents");
    TestFiles::write(home + "/Applications/Fake.app", "not a bundle");
    // The PNG signature and the start of a header chunk.
    TestFiles::write(home + "/picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    TestFiles::write(home + "/notes.txt", "text");

    EXPECT_TRUE(CommonFunction::isApp(home + "/Applications/Tool.app"));
    EXPECT_TRUE(CommonFunction::isReallyApp(home + "/Applications/Tool.app"));
    EXPECT_FALSE(CommonFunction::isApp(home + "/Applications/Fake.app"));
    EXPECT_FALSE(CommonFunction::isApp(home + "/missing.app"));
    EXPECT_TRUE(CommonFunction::isImageFile(home + "/picture"));
    EXPECT_FALSE(CommonFunction::isImageFile(home + "/notes.txt"));
    EXPECT_FALSE(CommonFunction::isImageFile(home + "/missing.png"));
}
