#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "ScanCode/BrokenLoginItemOperation.h"
#include "browser/BrowserTestSupport.h"
#include "browser/HistoryManager.h"
#include "browser/TopsiteManager.h"
#include "platform/PlistCodecGuard.h"
#include "support/ForkedChild.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "uninstaller/SearchApplications.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

namespace {

// Far more than any of these reads takes; a read that hangs (minutes, as a
// quadratic unescaping did) or never ends breaks it.
constexpr int kGenerousSeconds = 30;

struct ChildEnd
{
    bool ended = false; // within kGenerousSeconds
    bool crashed = false;
    int answer = -1;
};

// Runs the work in a forked copy of the test process, so that a crash or a
// hang ends only the copy.
ChildEnd inChild(const std::function<int()> &work)
{
    const pid_t pid = ForkedChild::start(work);
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (timer.elapsed() > kGenerousSeconds * 1000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return {};
        }
        QThread::msleep(10);
    }
    return {true, WIFSIGNALED(status), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

QByteArray plistOutsideReadsXml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

QByteArray amps(int count)
{
    return QByteArray("&amp;").repeated(count);
}

// A Safari history of one visit whose address is `address`.
QByteArray historyOf(const QByteArray &address)
{
    return plistOutsideReadsXml("<dict><key>WebHistoryDates</key><array><dict><key></key><string>" + address
        + "</string><key>title</key><string>t</string><key>lastVisitedDate</key><string>700000000.0</string></dict></array>"
          "<key>WebHistoryFileVersion</key><integer>1</integer></dict>");
}

QByteArray topSitesOf(const QByteArray &address)
{
    return plistOutsideReadsXml("<dict><key>TopSites</key><array><dict><key>TopSiteURLString</key><string>" + address
        + "</string><key>TopSiteTitle</key><string>t</string></dict></array></dict>");
}

QByteArray dockOf(const QByteArray &identifier)
{
    return plistOutsideReadsXml(
        "<dict><key>persistent-apps</key><array><dict><key>tile-data</key><dict><key>bundle-identifier</key><string>" + identifier
        + "</string></dict></dict></array></dict>");
}

// An agent whose program is gone, with `comment` beside it.
QByteArray agentOf(const QByteArray &comment)
{
    return plistOutsideReadsXml("<dict><key>Label</key><string>com.x.agent</string><key>Comment</key><string>" + comment
        + "</string><key>Program</key><string>/gone/tool</string></dict>");
}

int safariVisits()
{
    HistoryManager history;
    ScaneOuputObjectList days;
    history.getSafariHistory(days);
    return int(leaves(days).size());
}

QString agentPath()
{
    return TestEnvironment::home() + "/Library/LaunchAgents/com.x.agent.plist";
}

} // namespace

// libplist took a tag whose attribute holds "/>" for an opening one while
// the old check took it for a self-closing one: 180,000 such nested arrays
// in a History.plist overflowed the stack of the privacy scan. The nesting
// is seen now, whatever the tag carries, and the list is not read.
TEST(PlistOutsideReadsTest, AHistoryThatHidesItsNestingIsRefusedWithoutACrash)
{
    const struct
    {
        const char *what;
        QByteArray open;
        QByteArray close;
    } tags[] = {
        {"an attribute holding />", "<array a=\"/>\">", "</array>"},
        {"an attribute in single quotes", "<array a='/>'>", "</array>"},
        {"a quoted text holding />", "<array \"/>\">", "</array>"},
        {"dictionaries", "<dict a=\"/>\"><key>k</key>", "</dict>"},
    };
    for (const auto &tag : tags) {
        for (const int depth : {PlistCodecGuard::maximumDepth + 1, 180000}) {
            SCOPED_TRACE(std::string(tag.what) + " x " + std::to_string(depth));
            TestFiles::write(fx::safariHistoryPath(),
                plistOutsideReadsXml(
                    "<dict><key>WebHistoryDates</key>" + tag.open.repeated(depth) + "<array/>" + tag.close.repeated(depth) + "</dict>"));
            ConsoleCapture console;
            const ChildEnd end = inChild(safariVisits);
            EXPECT_TRUE(end.ended);
            EXPECT_FALSE(end.crashed);
            EXPECT_EQ(end.answer, 0);
            EXPECT_EQ(console.count("Not reading the property list"), 1);
        }
    }
}

// libplist's unescaping took a time that grew with the square of the
// references (400,000: 15 s; 8 MiB of them: minutes). Each reader of such a
// list reads it in its stride or refuses it past the bound, with one line.
TEST(PlistOutsideReadsTest, ListsOfManyReferencesAreReadOrRefusedWithoutAHang)
{
    const struct
    {
        const char *what;
        QString path;
        QByteArray bytes;
        std::function<int()> read; // what was read: 1 for the one entry
        int expected;
    } cases[] = {
        {"Safari history of 300,000", fx::safariHistoryPath(), historyOf("https://a.example/?" + amps(300000)), safariVisits, 1},
        {"Safari history of 1.2 million", fx::safariHistoryPath(), historyOf("https://a.example/?" + amps(1200000)), safariVisits, 0},
        {"launch agent of 200,000 (its cap is 1 MiB)", agentPath(), agentOf(amps(200000)),
            [] { return BrokenLoginItemOperation::isBrokenAgent(agentPath()) ? 1 : 0; }, 1},
        {"Dock list of 300,000", SearchApplications::dockPlistPath(), dockOf("com.a" + amps(300000)),
            [] {
                SearchApplications *apps = SearchApplications::shareSearchApplications();
                apps->loadDockIconApps();
                return int(apps->dockApps().size());
            },
            1},
        {"Dock list of 1.2 million", SearchApplications::dockPlistPath(), dockOf("com.a" + amps(1200000)),
            [] {
                SearchApplications *apps = SearchApplications::shareSearchApplications();
                apps->loadDockIconApps();
                return int(apps->dockApps().size());
            },
            0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(QFileInfo(c.path).path());
        TestFiles::write(c.path, c.bytes);
        ConsoleCapture console;
        const ChildEnd end = inChild(c.read);
        EXPECT_TRUE(end.ended) << "not ended in " << kGenerousSeconds << " s";
        EXPECT_EQ(end.answer, c.expected);
        // The uninstaller reads the Dock list when it is made, too.
        if (c.expected == 0) {
            EXPECT_GE(console.count("more than 1000000 entity or character references"), 1);
        }
        QFile::remove(c.path);
    }
}

// A Stop pressed while the privacy scan reads Safari's lists ends their
// reading at once (it read 8 MiB of references for minutes after a Stop),
// and nothing is listed; without the Stop the same list reads.
TEST(PlistOutsideReadsTest, AStopEndsTheReadingOfSafarisLists)
{
    TestFiles::write(fx::safariHistoryPath(), historyOf("https://a.example/?" + amps(900000)));
    TestFiles::write(fx::safariTopSitesPath(), topSitesOf("https://a.example/?" + amps(900000)));
    const struct
    {
        const char *what;
        std::function<int(bool stop)> read;
    } readers[] = {
        {"history",
            [](bool stop) {
                HistoryManager history;
                if (stop)
                    history.stopScan();
                ScaneOuputObjectList days;
                history.getSafariHistory(days);
                return int(leaves(days).size());
            }},
        {"top sites",
            [](bool stop) {
                TopsiteManager topsites;
                if (stop)
                    topsites.stopScan();
                ScaneOuputObjectList items;
                topsites.getSafariTopsit(items);
                return int(items.size());
            }},
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.what);
        ConsoleCapture console;
        const ChildEnd stopped = inChild([&] { return reader.read(true); });
        EXPECT_TRUE(stopped.ended);
        EXPECT_EQ(stopped.answer, 0);
        EXPECT_EQ(console.count("stopped"), 1);
        EXPECT_EQ(console.count("nothing listed"), 0);
        EXPECT_EQ(inChild([&] { return reader.read(false); }).answer, 1);
    }
}
