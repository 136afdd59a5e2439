#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestBuildPaths.h"
#include "browser/HTTPCookieStorage.h"
#include "platform/PlistCodec.h"
#include "platform/RealHome.h"
#include "platform/SqliteDatabase.h"
#include "support/BrowserFixtures.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace fx = BrowserFixtures;

namespace {

constexpr qint64 kFirefoxTime = 1700000000000000LL;

// The values of one column of a store, or nothing when it cannot be read.
std::optional<QStringList> column(const QString &path, const QString &sql, const QString &name)
{
    SqliteDatabase store(path);
    if (!store.open())
        return std::nullopt;
    const auto rows = store.executeQuery(sql);
    if (!rows)
        return std::nullopt;
    QStringList values;
    for (const QVariantMap &row : *rows)
        values << row.value(name).toString();
    values.sort();
    return values;
}

// The three browsers' stores under a home of the end-to-end test's own.
void writeStores(const QString &home)
{
    RealHome::setOverride(home);
    ASSERT_TRUE(fx::writeSafariCookies({{"tracker-one.example", "a"}, {"shop-two.example", "b"}}));
    ASSERT_TRUE(fx::writeChromeCookies({"tracker-one.example", ".tracker-one.example", "news-three.example"}));
    ASSERT_TRUE(fx::writeFirefoxCookies({"tracker-one.example", "mail-four.example"}));
    ASSERT_TRUE(fx::writeSafariHistory({fx::safariEntry("https://a.example/", "A", "700000000")}));
    ASSERT_TRUE(
        fx::writeChromeHistory({{"https://c.example/", "C", 13000000000000000LL, 1}, {"https://d.example/", "D", 13000086400000000LL, 2}}));
    ASSERT_TRUE(fx::writeFirefoxPlaces({{1, "https://f.example/", "F", kFirefoxTime, {kFirefoxTime}, QVariant()}}));
    ASSERT_TRUE(fx::writeChromeTopSites({{"https://top.example/", "Top"}}));
    TestFiles::write(home + "/Library/Caches/Google/Chrome/Default/Cache/data_1", QByteArray(64, 'x'));
    RealHome::setOverride(TestEnvironment::root() + "/home");
}

// The moravel executable over a home of its own holding Safari, Chrome and
// Firefox stores: the privacy screen scans, the history of all three and the
// cookies of one domain are checked and cleaned, and Moravel quits. The
// stores still open and hold only what was not checked.
struct AutomationRun
{
    bool ended = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Moravel over the home with the privacy automation, until it quits.
AutomationRun runPrivacyAutomation(const QString &home, const QString &runtime)
{
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    }
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("MORAVEL_AUTOMATION", "privacy-clean");
    environment.insert("MORAVEL_AUTOMATION_COOKIE", "tracker-one.example");
    environment.insert("MORAVEL_HOME", home);
    environment.insert("HOME", home);
    environment.insert("TZ", "UTC");
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_CACHE_HOME", home + "/.cache");
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("MORAVEL_WEB_HOST", "http://127.0.0.1:1");

    AutomationRun run;
    QProcess moravel;
    moravel.setProcessEnvironment(environment);
    moravel.setWorkingDirectory(home);
    moravel.start(QStringLiteral(MORAVEL_EXECUTABLE), {});
    if (!moravel.waitForStarted(10000))
        return run;
    run.ended = moravel.waitForFinished(120000);
    if (!run.ended)
        moravel.kill();
    run.out = QString::fromUtf8(moravel.readAllStandardOutput());
    run.err = QString::fromUtf8(moravel.readAllStandardError());
    run.exitCode = moravel.exitCode();
    return run;
}

// A fresh home and runtime folder under the test's root.
QPair<QString, QString> makeHome(const QTemporaryDir &root)
{
    const QString home = root.path() + "/home";
    const QString runtime = root.path() + "/runtime";
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return {home, runtime};
}

} // namespace

TEST(PrivacyEndToEnd, TheExecutableCleansTheHistoryAndOneCookieDomainOfThreeBrowsers)
{
    QTemporaryDir root(TestEnvironment::root() + "/e2e-XXXXXX");
    ASSERT_TRUE(root.isValid());
    const auto [home, runtime] = makeHome(root);
    writeStores(home);

    const AutomationRun run = runPrivacyAutomation(home, runtime);
    const QString out = run.out;
    ASSERT_TRUE(run.ended) << "moravel did not quit; it said: " << out.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();

    // Found: 6 cookie domains, 4 visits, 1 top site, 1 cache file; checked:
    // the visits and the domain in the three browsers.
    const QRegularExpressionMatch found = QRegularExpression("privacy found (\\d+), checked (\\d+)").match(out);
    ASSERT_TRUE(found.hasMatch()) << out.toStdString();
    EXPECT_EQ(found.captured(1).toInt(), 12);
    EXPECT_EQ(found.captured(2).toInt(), 7);
    const QRegularExpressionMatch removed = QRegularExpression("privacy removed (\\d+)").match(out);
    ASSERT_TRUE(removed.hasMatch()) << out.toStdString();
    EXPECT_EQ(removed.captured(1).toInt(), 7);

    // The stores open and hold only what was not checked.
    RealHome::setOverride(home);
    EXPECT_EQ(column(fx::chromeCookiesPath(), "SELECT host_key FROM cookies", "host_key"), QStringList{"news-three.example"});
    EXPECT_EQ(column(fx::firefoxProfile() + "/cookies.sqlite", "SELECT host FROM moz_cookies", "host"), QStringList{"mail-four.example"});
    EXPECT_EQ(HTTPCookieStorage(fx::safariCookiesPath()).cookieDomains(), QStringList{"shop-two.example"});
    EXPECT_EQ(column(fx::chromeHistoryPath(), "SELECT url FROM urls", "url"), QStringList());
    EXPECT_EQ(column(fx::chromeHistoryPath(), "PRAGMA integrity_check", "integrity_check"), QStringList{"ok"});
    const auto places = column(fx::firefoxProfile() + "/places.sqlite", "SELECT url FROM moz_places", "url");
    // Firefox's history is its visits; the place itself stays for bookmarks.
    ASSERT_TRUE(places.has_value());
    EXPECT_EQ(column(fx::firefoxProfile() + "/places.sqlite", "SELECT id FROM moz_historyvisits", "id"), QStringList());
    const QVariantMap safari = PlistCodec::fromFile(fx::safariHistoryPath()).toMap();
    EXPECT_TRUE(safari.value("WebHistoryDates").toList().isEmpty());
    EXPECT_EQ(column(fx::chromeTopSitesPath(), "SELECT url FROM urls", "url"), QStringList{"https://top.example/"});
    EXPECT_TRUE(QFileInfo::exists(home + "/Library/Caches/Google/Chrome/Default/Cache/data_1"));
    RealHome::setOverride(TestEnvironment::root() + "/home");
}

// A home without any browser: the automation finds nothing, checks nothing,
// says so and quits instead of waiting for a clean that never starts.
TEST(PrivacyEndToEnd, WithNothingFoundTheAutomationEndsWithNothingRemoved)
{
    QTemporaryDir root(TestEnvironment::root() + "/e2e-XXXXXX");
    ASSERT_TRUE(root.isValid());
    const auto [home, runtime] = makeHome(root);
    const AutomationRun run = runPrivacyAutomation(home, runtime);
    ASSERT_TRUE(run.ended) << "moravel did not quit; it said: " << run.out.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("privacy found 0, checked 0")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("moravel automation: privacy removed 0")) << run.out.toStdString();
}
