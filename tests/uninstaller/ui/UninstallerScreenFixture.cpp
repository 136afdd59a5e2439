#include "UninstallerScreenFixture.h"

#include <QDir>
#include <QTest>

#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/FileRemover.h"
#include "platform/LoginItemStore.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/ui/CustomTableCellView.h"
#include "public/ui/ImageButton.h"
#include "shell/ToolCatalog.h"
#include "support/LaunchState.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "uninstaller/InstallerScaner.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/SystemRoot.h"
#include "uninstaller/ui/AppDetailFileViewController.h"
#include "uninstaller/ui/AppDetailViewController.h"
#include "uninstaller/ui/UnistallViewController.h"
#include "vc/ToolScreens.h"
#include "vc/window/MainWindow.h"

QString UninstallerScreenTest::home()
{
    return TestEnvironment::home();
}

QString UninstallerScreenTest::homePath(const QString &relative)
{
    return home() + QLatin1Char('/') + relative;
}

QString UninstallerScreenTest::systemRoot()
{
    return TestEnvironment::root() + QStringLiteral("/system");
}

QString UninstallerScreenTest::safari()
{
    return homePath("Applications/Safari.app");
}

QString UninstallerScreenTest::mySafe()
{
    return homePath("Applications/MySafe.app");
}

QString UninstallerScreenTest::editor()
{
    return homePath("Applications/Editor.app");
}

QStringList UninstallerScreenTest::editorLeftovers()
{
    return {homePath("Library/Application Support/com.example.editor"), homePath("Library/Caches/com.example.editor"),
        homePath("Library/Preferences/com.example.editor.plist")};
}

// This agent's program is the helper inside Editor.app, while updaterAgent() names a program under
// opt, outside the bundle. The pair covers both places an agent's target can live.
QString UninstallerScreenTest::editorAgent()
{
    return homePath("Library/LaunchAgents/com.example.editor.helper.plist");
}

QString UninstallerScreenTest::updaterAgent()
{
    return homePath("Library/LaunchAgents/com.example.editor.updater.plist");
}

QString UninstallerScreenTest::updaterProgram()
{
    return homePath("opt/EditorUpdater.app/Contents/MacOS/Updater");
}

QString UninstallerScreenTest::editorHelper()
{
    return editor() + "/Contents/Library/Helper.app";
}

// The first entry also serves as the target of the "Other" login item in SetUp, so keep a plain
// document at index 0.
QStringList UninstallerScreenTest::unrelatedFiles()
{
    return {homePath("Documents/notes.txt"), homePath("Library/Caches/com.other.app/keep.db"),
        homePath("Library/Preferences/com.other.app.plist")};
}

// The executable is named after the bundle folder without its last suffix, so Helper.app gets
// Contents/MacOS/Helper, which is the path editorAgent() points to. The payload is the
// executable's size in bytes; Info.plist comes on top of it.
QString UninstallerScreenTest::bundleFor(const QString &path, const QString &identifier, int payload)
{
    QDir().mkpath(path + "/Contents/MacOS");
    const QString executable = QFileInfo(path).completeBaseName();
    PlistCodec::writeFile(path + "/Contents/Info.plist",
        QVariantMap{{"CFBundleIdentifier", identifier}, {"CFBundleExecutable", executable}, {"CFBundleName", executable}}, false);
    TestFiles::write(path + "/Contents/MacOS/" + executable, QByteArray(payload, 'x'));
    return path;
}

void UninstallerScreenTest::SetUp()
{
    LaunchState::reset();
    UserNotifier::setInstance(&notifier);
    Workspace::setOpener([this](const QUrl &url) {
        opened.append(url);
        return true;
    });
    // The lambda reads the member at call time, so a test can change the running applications
    // after SetUp.
    RunningApplications::setProvider([this] { return running; });
    QDir().mkpath(systemRoot() + "/Applications");
    QDir().mkpath(systemRoot() + "/Library");
    SystemRoot::setOverride(systemRoot());
    // The fixture keeps ownership and the shared slot gets only a raw pointer, so that slot must
    // be cleared before this object goes away.
    installers = std::make_unique<InstallerScaner>(home());
    InstallerScaner::setShared(installers.get());

    bundleFor(safari(), "com.apple.Safari", 3000);
    bundleFor(mySafe(), "com.example.mysafe", 4000);
    bundleFor(editor(), "com.example.editor", 6000);
    // The helper is nested in Editor.app, so the bundle holds 6000 + 500 payload bytes plus two
    // property lists.
    bundleFor(editorHelper(), "com.example.editor.helper", 500);
    // The three leftovers add up to 2,000,000 + 500,000 + 700 = 2,500,700 bytes. Their content is
    // filler, even in the .plist, so only path and size carry meaning.
    TestFiles::write(homePath("Library/Application Support/com.example.editor/data.bin"), QByteArray(2'000'000, 'd'));
    TestFiles::write(homePath("Library/Caches/com.example.editor/cache.db"), QByteArray(500'000, 'c'));
    TestFiles::write(homePath("Library/Preferences/com.example.editor.plist"), QByteArray(700, 'p'));
    QDir().mkpath(homePath("Library/LaunchAgents"));
    PlistCodec::writeFile(
        editorAgent(), QVariantMap{{"Label", "com.example.editor.helper"}, {"Program", editorHelper() + "/Contents/MacOS/Helper"}}, false);
    PlistCodec::writeFile(updaterAgent(), QVariantMap{{"Label", "com.example.editor.updater"}, {"Program", updaterProgram()}}, false);
    TestFiles::write(updaterProgram(), QByteArray(800, 'u'));
    for (const QString &path : unrelatedFiles())
        TestFiles::write(path, QByteArray(1000, 'k'));
    // Editor starts at login and sits in the Dock beside an unrelated application.
    LoginItemStore::shared().add("Editor", editor());
    LoginItemStore::shared().add("Other", unrelatedFiles()[0]);
    const auto tile = [](const QString &identifier) {
        return QVariant(QVariantMap{{"tile-data", QVariantMap{{"bundle-identifier", identifier}}}});
    };
    PlistCodec::writeFile(SearchApplications::dockPlistPath(),
        QVariantMap{{"persistent-apps", QVariantList{tile("com.example.editor"), tile("com.other.app")}}}, true);
}

// The delegate goes first, while the hooks it may call are still installed. Background jobs then
// get up to 20 seconds to finish before the shared scanner and the overrides are withdrawn.
void UninstallerScreenTest::TearDown()
{
    delegate.reset();
    Dispatch::globalQueue()->waitForDone(20000);
    InstallerScaner::setShared(nullptr);
    SystemRoot::setOverride(QString());
    RunningApplications::setProvider({});
    FileRemover::setInstance(nullptr);
    UserNotifier::setInstance(nullptr);
    OpenPanel::setResponder(nullptr);
    AlertPanel::setResponder(nullptr);
    Workspace::setOpener(nullptr);
}

void UninstallerScreenTest::launch(bool granted)
{
    // The bookmark has to be stored before the delegate exists, so that startup already finds
    // access to the home folder granted.
    if (granted)
        UserDefaults::standard().setValue(QStringLiteral("searchLocationKey"), Bookmark::create(home()));
    delegate = std::make_unique<AppDelegate>();
    delegate->setTerminator([] {});
    delegate->applicationDidFinishLaunching();
    Dispatch::globalQueue()->waitForDone(10000);
    delegate->toDetailView(ToolCatalog::Uninstaller);
    QCoreApplication::processEvents();
    ASSERT_NE(screen(), nullptr);
    // The switch can only be replaced once the screen exists, so changes made while it was being
    // opened are not recorded in watcherSwitches.
    screen()->setTrashWatcherSwitch([this](bool on) { watcherSwitches.append(on); });
    if (!keepGuide && screen()->guideButton() && screen()->guideButton()->isVisible()) {
        click(screen()->guideButton());
        ASSERT_TRUE(waitFor([this] { return !screen()->guideVC(); }, 3000)) << "the guide never went";
    }
}

UnistallViewController *UninstallerScreenTest::screen() const
{
    return qobject_cast<UnistallViewController *>(delegate->getVC(ToolCatalog::Uninstaller));
}

// Needs a successful launch(), since screen() is dereferenced unchecked; files() in turn returns
// null while there is no list.
AppDetailViewController *UninstallerScreenTest::list() const
{
    return screen()->appVC();
}

AppDetailFileViewController *UninstallerScreenTest::files() const
{
    return list() ? list()->detailFileVC() : nullptr;
}

// A failed assertion leaves only this helper, not the calling test.
void UninstallerScreenTest::click(QWidget *button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << "a hidden control cannot be clicked: " << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCoreApplication::processEvents();
}

// Events keep being processed during the wait, so timers and queued signals can make the condition
// true. It returns early on success and false once the time is up.
bool UninstallerScreenTest::waitFor(const std::function<bool()> &condition, int ms)
{
    return QTest::qWaitFor(condition, ms);
}

void UninstallerScreenTest::scanToList()
{
    click(screen()->scanBottomButton());
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::List && !screen()->doing(); }))
        << "the list never came";
}

// The index follows the data currently shown, so it can change after sorting or filtering. The
// first match wins, and -1 means the name is not listed.
qint64 UninstallerScreenTest::rowOf(const QString &name) const
{
    const AppItemList shown = list()->currentData();
    for (int i = 0; i < shown.size(); ++i) {
        if (shown[i]->name() == name)
            return i;
    }
    return -1;
}

// Searches the full set of uninstallable applications, not just the rows on display as rowOf()
// does.
AppItemPtr UninstallerScreenTest::itemNamed(const QString &name) const
{
    for (const AppItemPtr &item : SearchApplications::shareSearchApplications()->allApplicationsForUninstall()) {
        if (item->name() == name)
            return item;
    }
    return nullptr;
}

void UninstallerScreenTest::selectApp(const QString &name)
{
    // Row widgets are matched by their "row" property instead of their position in rows(). A name
    // that is in the data but has no widget ends in the failure below.
    const qint64 row = rowOf(name);
    ASSERT_GE(row, 0) << name.toStdString();
    for (QWidget *view : list()->rows()) {
        if (view->property("row").toLongLong() == row) {
            QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->width() / 2, view->height() / 2));
            QCoreApplication::processEvents();
            return;
        }
    }
    FAIL() << "no row for " << name.toStdString();
}

CustomTableCellView *UninstallerScreenTest::cellOfPath(const QString &path) const
{
    const AppItemPtr item = files()->item();
    if (!item)
        return nullptr;
    // The index in the item's file list is used directly as the cell index, so both must keep the
    // same order.
    const SubAppFileObjList rows = item->fileDatas();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i]->path() == path)
            return files()->cellAt(i);
    }
    return nullptr;
}

void UninstallerScreenTest::waitForResult()
{
    // Reaching the Result state is not enough: the animation and the work must also have ended
    // before a test inspects the pane.
    ASSERT_TRUE(waitFor([this] {
        return screen()->state() == UnistallViewController::Result && !screen()->isAnimil() && !screen()->doing();
    })) << "the result pane never came";
}

void UninstallerScreenTest::saveScreenshot(const QString &name) const
{
    Screenshot::save(delegate->window(), name);
}
