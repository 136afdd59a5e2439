/*
 * Builds the world the extensions screen tests run in and offers the steps they share. SetUp()
 * redirects the system folders, the list of running applications and the opening of URLs, and
 * TearDown() undoes this once background work has ended. A test plants files first, then calls
 * launch(), scanToResults() and chooseKind(), and only then asks for items, lines or cells. Most
 * steps assert their own outcome, but a failed assertion leaves only the helper it stands in, and
 * the calling test goes on.
 */
#include "ExtensionScreenFixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/FileRemover.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Workspace.h"
#include "public/ui/CustomTableCellView.h"
#include "public/ui/ImageButton.h"
#include "shell/ToolCatalog.h"
#include "support/LaunchState.h"
#include "support/Screenshot.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/SystemRoot.h"
#include "uninstaller/ui/ExtensionDetailFileViewController.h"
#include "uninstaller/ui/ExtensionShowVC.h"
#include "uninstaller/ui/ExtensionViewController.h"
#include "uninstaller/ui/UninstallerReportViewController.h"
#include "vc/window/MainWindow.h"

namespace {

void writeJson(const QString &path, const QJsonObject &object)
{
    TestFiles::write(path, QJsonDocument(object).toJson());
}

QJsonObject chromeEntry(const QString &name)
{
    return QJsonObject{{"manifest", QJsonObject{{"name", name}}}, {"state", 1}};
}

// Makes a minimal bundle. The bytes on disk are the payload plus the Info.plist, so the bundle is
// somewhat larger than `payload`.
QString bundle(const QString &path, const QString &identifier, int payload)
{
    QDir().mkpath(path + "/Contents/MacOS");
    PlistCodec::writeFile(path + "/Contents/Info.plist", QVariantMap{{"CFBundleIdentifier", identifier}}, false);
    TestFiles::write(path + "/Contents/MacOS/run", QByteArray(payload, 'b'));
    return path;
}

// Lies below the test root, so a scan of the system folders does not reach the machine's own
// applications.
QString systemRoot()
{
    return TestEnvironment::root() + QStringLiteral("/system");
}

} // namespace

QString ExtensionScreenTest::home()
{
    return TestEnvironment::home();
}

QString ExtensionScreenTest::homePath(const QString &relative)
{
    return home() + QLatin1Char('/') + relative;
}

// This folder and those of the other browsers come from SearchApplications itself, so files are
// planted exactly where the engine looks.
QString ExtensionScreenTest::chromeProfile()
{
    return SearchApplications::chromeProfileFolder();
}

QString ExtensionScreenTest::firefoxProfile()
{
    return SearchApplications::firefoxProfilesFolder() + "/abcd.default";
}

QString ExtensionScreenTest::safariExtension()
{
    return SearchApplications::safariExtensionsFolder() + "/Blocker.safariextz";
}

QString ExtensionScreenTest::chromeAlpha()
{
    return chromeProfile() + "/Extensions/aaaa";
}

QString ExtensionScreenTest::chromeBeta()
{
    return chromeProfile() + "/Extensions/bbbb";
}

// Carries Beta's name and becomes that item's second file. Alpha has no such file, so it stays an
// item with one.
QString ExtensionScreenTest::chromeBetaCache()
{
    return homePath("Library/Caches/Beta_data");
}

QString ExtensionScreenTest::firefoxFolder()
{
    return firefoxProfile() + "/extensions/reader@example.org";
}

QString ExtensionScreenTest::firefoxArchive()
{
    return firefoxProfile() + "/extensions/notes@example.org.xpi";
}

QString ExtensionScreenTest::widget()
{
    return homePath("Library/Widgets/Weather.wdgt");
}

QString ExtensionScreenTest::plugin()
{
    return homePath("Library/Internet Plug-Ins/Viewer.plugin");
}

QString ExtensionScreenTest::preferencePane()
{
    return homePath("Library/PreferencePanes/Tuner.prefPane");
}

// Files that belong to no extension, though one of them lies inside the Chrome profile and another
// in Caches, next to files that do.
QStringList ExtensionScreenTest::unrelatedFiles()
{
    return {homePath("Documents/notes.txt"), homePath("Library/Caches/com.other.app/keep.db"), chromeProfile() + "/History"};
}

void ExtensionScreenTest::plantSafari(const QString &name)
{
    TestFiles::write(SearchApplications::safariExtensionsFolder() + "/" + name + ".safariextz", QByteArray(7000, 's'));
}

// Plants at least one extension of every sort the fixture has a path for. Chrome and Firefox get
// two each, and Beta outweighs Alpha with 5000 + 900 bytes against 3000, which puts it first in
// the outline.
void ExtensionScreenTest::plantAll()
{
    plantSafari("Blocker");
    TestFiles::write(chromeAlpha() + "/1.0/main.js", QByteArray(3000, 'a'));
    TestFiles::write(chromeBeta() + "/2.1/main.js", QByteArray(5000, 'b'));
    TestFiles::write(chromeBetaCache(), QByteArray(900, 'c'));
    // The keys "aaaa" and "bbbb" have to equal the folder names under Extensions, since they tie
    // the names Alpha and Beta to those folders.
    writeJson(chromeProfile() + "/Preferences",
        QJsonObject{{"extensions", QJsonObject{{"settings", QJsonObject{{"aaaa", chromeEntry("Alpha")}, {"bbbb", chromeEntry("Beta")}}}}},
            {"profile", QJsonObject{{"name", "Person 1"}}}});
    TestFiles::write(firefoxFolder() + "/manifest.json", QByteArray(400, 'f'));
    TestFiles::write(firefoxArchive(), QByteArray(600, 'x'));
    // The descriptor is the add-on's full path, and the sizes given below match the bytes just
    // written, 400 and 600.
    const auto addon = [](const QString &descriptor, const QString &name, int size) {
        return QJsonObject{{"descriptor", descriptor}, {"defaultLocale", QJsonObject{{"name", name}}}, {"size", size}};
    };
    writeJson(firefoxProfile() + "/extensions.json",
        QJsonObject{{"addons", QJsonArray{addon(firefoxFolder(), "Reader", 400), addon(firefoxArchive(), "Notes", 600)}}});
    bundle(widget(), "com.example.weather", 1200);
    bundle(plugin(), "com.example.viewer", 1500);
    bundle(preferencePane(), "com.example.tuner", 1800);
    for (const QString &path : unrelatedFiles())
        TestFiles::write(path, QByteArray(100, 'k'));
}

// The name is the last part of the identifier: "com.google.Chrome" gives "Chrome".
RunningApplication ExtensionScreenTest::runningApp(qint64 pid, const QString &identifier)
{
    RunningApplication app;
    app.pid = pid;
    app.name = identifier.section('.', -1);
    app.bundleIdentifier = identifier;
    return app;
}

void ExtensionScreenTest::SetUp()
{
    LaunchState::reset();
    // Records each URL and reports success, so nothing opens on the desktop and tests can look
    // into `opened`.
    Workspace::setOpener([this](const QUrl &url) {
        opened.append(url);
        return true;
    });
    // The list is copied at each call, not once here, so a test can start or quit an application
    // halfway through.
    RunningApplications::setProvider([this] { return running; });
    QDir().mkpath(systemRoot() + "/Applications");
    QDir().mkpath(systemRoot() + "/Library");
    SystemRoot::setOverride(systemRoot());
}

// The order matters: the screen goes first, then running work gets up to 20 seconds to finish, and
// only after that is the system root given back. Restored earlier, a late worker could look into
// the real system folders.
void ExtensionScreenTest::TearDown()
{
    delegate.reset();
    Dispatch::globalQueue()->waitForDone(20000);
    SystemRoot::setOverride(QString());
    // This provider and the opener capture the fixture, so neither may outlive it.
    RunningApplications::setProvider({});
    // SetUp() installs no remover. This drops one that a test may have put in.
    FileRemover::setInstance(nullptr);
    Workspace::setOpener(nullptr);
}

// Call it after planting files and writing settings. Until it has run there is no delegate, and
// screen() and the helpers built on it cannot be used.
void ExtensionScreenTest::launch()
{
    // Home access is granted, so the shell opens on its tools.
    UserDefaults::standard().setValue(QStringLiteral("searchLocationKey"), Bookmark::create(home()));
    delegate = std::make_unique<AppDelegate>();
    // Replaced before the application starts, so a request to quit cannot end the test process.
    delegate->setTerminator([] {});
    delegate->applicationDidFinishLaunching();
    // Lets background work begun at launch finish before the tool is brought forward.
    Dispatch::globalQueue()->waitForDone(10000);
    // The Tools menu brings the tool forward.
    delegate->onExtension();
    QCoreApplication::processEvents();
    ASSERT_NE(screen(), nullptr);
    ASSERT_TRUE(screen()->view()->isVisible()) << "the extensions tool is not in front";
}

// Null if the delegate's controller for this tool is of another type.
ExtensionViewController *ExtensionScreenTest::screen() const
{
    return qobject_cast<ExtensionViewController *>(delegate->getVC(ToolCatalog::Extensions));
}

ExtensionShowVC *ExtensionScreenTest::categories() const
{
    return screen()->showVC();
}

ExtensionDetailFileViewController *ExtensionScreenTest::pane() const
{
    return categories() ? categories()->detailFileVC() : nullptr;
}

// Clicks the middle of a visible widget and lets queued events run, so the effect can be checked
// on return. A null or hidden widget fails the test and gets no click.
void ExtensionScreenTest::click(QWidget *button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << "a hidden control cannot be clicked: " << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCoreApplication::processEvents();
}

// Keeps the event loop running while it waits, returns as soon as the condition holds and gives
// false once `ms` have passed.
bool ExtensionScreenTest::waitFor(const std::function<bool()> &condition, int ms)
{
    return QTest::qWaitFor(condition, ms);
}

void ExtensionScreenTest::scanToResults()
{
    click(screen()->scanButton());
    ASSERT_TRUE(waitFor([this] { return screen()->state() == ExtensionViewController::Results; })) << "the results never came";
    // The state changes to Results while the window may still be moving, so positions are only
    // dependable after this wait.
    ASSERT_TRUE(Settle::untilStill(delegate->window()));
}

// Selects the row by code instead of a click and checks that the page followed.
void ExtensionScreenTest::chooseKind(int row)
{
    categories()->tableView()->setCurrentRow(row);
    QCoreApplication::processEvents();
    ASSERT_EQ(categories()->currentExName(), row);
}

// Searches the scan's data in order of kind and returns the first match, whichever kind is on
// show, or null if there is none.
AppItemPtr ExtensionScreenTest::itemNamed(const QString &name) const
{
    for (int kind = 0; kind < ExtensionShowVC::kindCount; ++kind) {
        for (const AppItemPtr &item : ExtensionShowVC::dataWithIndex(kind)) {
            if (item->name() == name)
                return item;
        }
    }
    return nullptr;
}

// Works on the chosen kind only, so chooseKind() comes first. Asking for the cell also makes that
// line the live one, and a cell fetched earlier should not be used afterwards.
CustomTableCellView *ExtensionScreenTest::cellOfItem(const AppItemPtr &item) const
{
    return pane()->cellOf(pane()->lineOf(item));
}

CustomTableCellView *ExtensionScreenTest::cellOfRow(const SubAppFileObjPtr &row) const
{
    return pane()->cellOf(pane()->lineOf(row));
}

void ExtensionScreenTest::checkItem(const AppItemPtr &item)
{
    CustomTableCellView *cell = cellOfItem(item);
    ASSERT_NE(cell, nullptr) << item->name().toStdString();
    click(ExtensionDetailFileViewController::checkBoxOf(cell));
}

// Clicks the box of a single file. The file needs a line of its own, so its item must be unfolded
// and have more than one file.
void ExtensionScreenTest::checkRow(const SubAppFileObjPtr &row)
{
    CustomTableCellView *cell = cellOfRow(row);
    ASSERT_NE(cell, nullptr) << row->path().toStdString();
    click(ExtensionDetailFileViewController::checkBoxOf(cell));
}

// Needs something checked, or the button is disabled. A browser left in `running` can raise the
// quit sheet instead, and the report then never comes.
void ExtensionScreenTest::removeToReport()
{
    click(screen()->disableButton());
    ASSERT_TRUE(waitFor([this] { return screen()->state() == ExtensionViewController::Report && !screen()->isAnimating(); }))
        << "the report never came";
}

// Reduces the label's rich text to what a reader sees: "<b>5 KB</b>&nbsp;x" becomes "5 KB x". It
// edits a copy, so the label keeps its markup.
QString ExtensionScreenTest::summary() const
{
    return screen()->selectCount()->text().remove(QRegularExpression("<[^>]*>")).replace("&nbsp;", " ");
}

void ExtensionScreenTest::saveScreenshot(const QString &name) const
{
    Screenshot::save(delegate->window(), name);
}
