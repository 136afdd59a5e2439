/*
 * Runs the real application over a home folder filled with the stores of three browsers and drives
 * its privacy screen with mouse clicks. SetUp() puts the canned answers and the recording
 * observers in place before anything starts; launch() then creates the delegate and opens the
 * privacy tool, so screen() and what builds on it need launch() first. Stores must be on disk
 * before scan() reads them. The waits poll the screen's state while the event loop runs. A failed
 * ASSERT leaves only the method it stands in, so a test that must not go on afterwards has to
 * check HasFatalFailure().
 */
#include "PrivacyScreenFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTreeView>

#include "browser/BroswerManager.h"
#include "browser/ui/BrowserDetailFileViewController.h"
#include "browser/ui/BrowserDetailViewController.h"
#include "browser/ui/BrowserViewController.h"
#include "platform/Bookmark.h"
#include "platform/BrowserProcesses.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/OpenPanel.h"
#include "public/SettingModel.h"
#include "public/ui/ImageButton.h"
#include "shell/ToolCatalog.h"
#include "support/BrowserFixtures.h"
#include "support/LaunchState.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "vc/window/MainWindow.h"
#include "vc/window/ToolListCell.h"
#include "vc/window/ToolListView.h"

namespace fx = BrowserFixtures;

namespace {
constexpr qint64 kFirefoxTime = 1700000000000000LL;
} // namespace

QString PrivacyScreenTest::home(const QString &relative)
{
    return TestEnvironment::home() + QLatin1Char('/') + relative;
}

void PrivacyScreenTest::writeEveryStore()
{
    // History is grouped by day, and the day of a visit depends on the zone. A fixed zone gives
    // the same days on each machine.
    qputenv("TZ", "UTC");
    SettingModel::shareSettingModel().loadKeepCookie();
    SettingModel::shareSettingModel().setKeepCookies({"kept.org"});
    ASSERT_TRUE(fx::writeSafariCookies({{"s.com", "a"}, {".s2.com", "b"}}));
    // These five hosts become two rows in the Chrome cookie list: x.com and .x.com share one,
    // y.x.com has its own, click-harvest.example counts as a malicious cookie and kept.org is on
    // the keep list set above.
    ASSERT_TRUE(fx::writeChromeCookies({"x.com", ".x.com", "y.x.com", "click-harvest.example", "kept.org"}));
    ASSERT_TRUE(fx::writeFirefoxCookies({"f.com", "g.com"}));
    ASSERT_TRUE(fx::writeSafariHistory({fx::safariEntry("https://a.com/", "A", "700000000")}));
    // Two days of Chrome visits: one on the first, two on the second.
    ASSERT_TRUE(fx::writeChromeHistory({{"https://c.com/", "C", 13000000000000000LL, 1}, {"https://c2.com/", "C2", 13000086400000000LL, 1},
        {"https://c3.com/", "C3", 13000086400000000LL, 1}}));
    ASSERT_TRUE(fx::writeFirefoxPlaces({{1, "https://f.com/", "F", kFirefoxTime, {kFirefoxTime}, QVariant()}}));
    ASSERT_TRUE(fx::writeSafariTopSites({fx::safariTopSite("https://t.com/", "T")}));
    // One local file and one web address, so that a test can show that only the web address gets
    // opened.
    ASSERT_TRUE(fx::writeChromeTopSites({{"file:///etc/passwd", "Local"}, {"https://ct.com/", "CT"}}));
    TestFiles::write(home("Library/Caches/Metadata/Safari/folder/a"), QByteArray(10, 'x'));
    TestFiles::write(home("Library/Caches/Google/Chrome/Default/Cache/b"), QByteArray(20, 'x'));
    TestFiles::write(home("Library/Caches/Firefox/Profiles/p.default/cache2/c"), QByteArray(30, 'x'));
    TestFiles::write(home("Library/Safari/LastSession.plist"), QByteArray(4, 'x'));
    TestFiles::write(home("Library/Application Support/Google/Chrome/Default/Current Session"), QByteArray(5, 'x'));
    TestFiles::write(home("Library/Caches/Firefox/Profiles/p.default/sessionstore.js"), QByteArray(6, 'x'));
}

void PrivacyScreenTest::SetUp()
{
    LaunchState::reset();
    // With no program running, a scan starts at once instead of first showing the sheet about open
    // browsers. A test that wants the sheet sets its own source.
    BrowserProcesses::setSource([] { return QList<RunningApplication>(); });
    // The answer is read from panelAnswer at each opening, so a test can change it between two
    // clicks. Left empty, it stands for no folder chosen.
    OpenPanel::setResponder([this](const OpenPanelOptions &) {
        ++chooserOpened;
        return panelAnswer;
    });
    AlertPanel::setResponder([](const AlertRequest &) { return AlertResult{0, false}; });
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The three lists keep the object of each post in order of arrival, so tests can check both
    // how often something was posted and what it carried.
    center.addObserver(&observer, QStringLiteral("Scan_finish_forOne"), [this](const Notification &note) { scanFinished << note.object; });
    center.addObserver(
        &observer, QStringLiteral("cleanFinishNotification"), [this](const Notification &note) { cleanFinished << note.object; });
    center.addObserver(
        &observer, QStringLiteral("fileSelectNotfication"), [this](const Notification &note) { fileSelected << note.object; });
}

void PrivacyScreenTest::TearDown()
{
    NotificationCenter::defaultCenter().removeObserver(&observer);
    delegate.reset();
    Dispatch::globalQueue()->waitForDone(20000);
    BrowserProcesses::setSource({});
    OpenPanel::setResponder(nullptr);
    AlertPanel::setResponder(nullptr);
    // The notifier is a member of this fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    UserNotifier::setInstance(nullptr);
}

void PrivacyScreenTest::launch(bool granted)
{
    // The bookmark has to be stored before the application starts, since access to the home is
    // looked for from then on.
    if (granted)
        UserDefaults::standard().setValue(QStringLiteral("searchLocationKey"), Bookmark::create(TestEnvironment::home()));
    delegate = std::make_unique<AppDelegate>();
    // A request to quit would otherwise end the whole test program.
    delegate->setTerminator([] {});
    delegate->applicationDidFinishLaunching();
    // Launch work on the global queue finishes first; processEvents() then delivers what it queued
    // for the main thread.
    Dispatch::globalQueue()->waitForDone(10000);
    QCoreApplication::processEvents();
    // Set only after the launch, so texts holds what the tool sends later. Tests rely on its exact
    // size.
    UserNotifier::setInstance(&notifier);
    ToolListCell *row = delegate->window()->tableView()->cell(ToolCatalog::Privacy);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 2, row->height() - 30));
    ASSERT_NE(screen(), nullptr);
    ASSERT_TRUE(waitFor([this] { return screen()->scanButton()->isVisible(); })) << "the privacy screen never showed";
}

BrowserViewController *PrivacyScreenTest::screen() const
{
    return qobject_cast<BrowserViewController *>(delegate->getVC(ToolCatalog::Privacy));
}

void PrivacyScreenTest::scan()
{
    click(screen()->scanButton());
    // isDoing() is also false before a scan begins; the visible restart button is what tells that
    // one has ended.
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); })) << "the scan never ended";
}

void PrivacyScreenTest::openResults()
{
    click(screen()->detailButton());
    // The page can already be the results while the slide still runs, and clicks made during a
    // slide are ignored.
    ASSERT_TRUE(waitFor([this] { return screen()->page() == BrowserViewController::ResultsFace && !screen()->isAniming(); }));
}

BrowserDetailFileViewController *PrivacyScreenTest::showGroup(const QString &group)
{
    BrowserDetailViewController *results = screen()->detailVC();
    const qsizetype row = results->sortKeys().indexOf(group);
    EXPECT_GE(row, 0) << qPrintable(group);
    QWidget *view = results->rowView(int(row));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->width() / 2, 4));
    QCoreApplication::processEvents();
    return results->currentList();
}

void PrivacyScreenTest::scanAndCheckOnly(const QString &chromeCookie, const QStringList &modules)
{
    writeEveryStore();
    launch();
    scan();
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    // The scan itself checks some items, such as caches, so all checks are cleared first; 0 stands
    // for all browsers here.
    engine.setBrowserCheck(0, false);
    for (const ScaneOuputObjectPtr &item : engine.moduleData("Chrom Cookie"))
        engine.setItemCheck({}, item, item->name() == chromeCookie);
    for (const QString &module : modules)
        engine.setCheck(module, true);
    // The checks above went straight to the engine. This call brings the selection line and the
    // remove button up to date; without it the button could still be disabled.
    screen()->allHasCheck();
}

void PrivacyScreenTest::removeFromHome()
{
    click(screen()->removeButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->showLogButton()->isVisible(); }, 30000))
        << "the done panel never came";
}

void PrivacyScreenTest::click(QWidget *control)
{
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible()) << "a hidden control cannot be clicked: " << qPrintable(control->objectName());
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    QCoreApplication::processEvents();
}

QString PrivacyScreenTest::plainText(const QLabel *label)
{
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}

bool PrivacyScreenTest::waitFor(const std::function<bool()> &condition, int ms)
{
    // qWaitFor() keeps the event loop running between polls, so timers, animations and queued
    // calls go on, and it returns as soon as the condition holds.
    return QTest::qWaitFor(condition, ms);
}

void PrivacyScreenTest::saveScreenshot(const QString &name) const
{
    Screenshot::save(delegate->window(), name);
}
