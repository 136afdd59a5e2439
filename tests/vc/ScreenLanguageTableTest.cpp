/*
 * Puts the application's screens into the states listed in screenStates(), once for each language,
 * and judges the texts the window then shows. SetUp() plants a home with something for the tools
 * to find and launches the application; a state's reach function then clicks its way there. The
 * test body looks for the translated title, takes a picture, measures the contrast and hunts for
 * English left over. Passing states such as a running scan are frozen by holding the global queue
 * before the click. A failed ASSERT in a helper leaves only that helper, so several callers ask
 * HasFatalFailure() before they go on.
 */
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

#include "Adware/AdwareScanner.h"
#include "Adware/AdwareTestHome.h"
#include "Adware/ui/AdwareViewController.h"
#include "Itunes/ui/iTunesViewController.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "alias-shredder/ui/AliasCleanProgressViewController.h"
#include "alias-shredder/ui/AliasViewController.h"
#include "alias-shredder/ui/ShredderViewController.h"
#include "browser/BroswerManager.h"
#include "browser/ui/BrowserViewController.h"
#include "duplicates/FileArray.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "large-old/ui/OldDetailFileViewController.h"
#include "large-old/ui/OldDetailViewController.h"
#include "large-old/ui/OldFileList.h"
#include "large-old/ui/OldViewController.h"
#include "memory/ui/MemoryCleanViewController.h"
#include "one-click/ui/OneScanVC.h"
#include "photos/ImageArray.h"
#include "photos/SweepImageScanner.h"
#include "photos/ui/PhotoSweepScreenFixture.h"
#include "photos/ui/PhotoSweepVC.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "public/LanguageBundle.h"
#include "public/LanguageSetting.h"
#include "public/ui/ImageButton.h"
#include "public/ui/IndexButton.h"
#include "public/ui/SelectFilleViewController.h"
#include "security/VirtualScan.h"
#include "security/ui/SecurityViewController.h"
#include "security/ui/VirScanTypeViewController.h"
#include "startup/ui/StartupItemCell.h"
#include "startup/ui/StartupViewController.h"
#include "support/BrowserFixtures.h"
#include "support/HeldQueue.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TextContrast.h"
#include "support/ToolScreenTest.h"
#include "support/VirusTestRecord.h"
#include "toolscreen/GuideViewController.h"
#include "toolscreen/ToolBaseViewController.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/SystemRoot.h"
#include "uninstaller/ui/AppDetailViewController.h"
#include "uninstaller/ui/ExtensionDetailFileViewController.h"
#include "uninstaller/ui/ExtensionShowVC.h"
#include "uninstaller/ui/ExtensionViewController.h"
#include "uninstaller/ui/UnistallViewController.h"
#include "vc/AppDelegate.h"
#include "vc/window/MainWindow.h"
#include "vc/window/ToolListView.h"

namespace {

// Gives what a person reads on a label or button, and an empty string for any other widget. The
// ends are trimmed, so a label "   cleaned" is compared as "cleaned".
QString plainText(const QWidget *widget)
{
    QString text;
    if (auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    // Markup is turned into the text it shows: "<b>Scan</b>" becomes "Scan". Left as it is, the
    // tags would stand in the way of every comparison with a translation.
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    return text.trimmed();
}

// The texts a person sees in the window, one per label or button; those
// under `leaveOut` (the tool list, whose names every state shows) only when
// it is not given.
QStringList visibleTexts(const QWidget *root, const QWidget *leaveOut = nullptr)
{
    QStringList texts;
    // findChildren() goes through all levels below the root, so nested pages are covered too.
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        // isVisibleTo() asks whether the widget would show if the root did. A label on a hidden
        // page is thus left out, whatever the state of the window itself.
        if (!widget->isVisibleTo(root) || (leaveOut && leaveOut->isAncestorOf(widget)))
            continue;
        const QString text = plainText(widget);
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

// A translated text with its placeholders taken out: the pieces a shown
// text holds whatever the placeholders were filled with.
QStringList fixedPieces(const QString &translation)
{
    // Matches %@, %d, %ld and a percent sign with one digit. "%ld   extensions were found" is cut
    // into an empty piece, which is dropped, and "extensions were found". The pattern is built
    // once and shared by all calls.
    static const QRegularExpression placeholder(QStringLiteral("%(@|l?d|\\d)"));
    QStringList pieces;
    for (const QString &piece : translation.split(placeholder)) {
        if (!piece.trimmed().isEmpty())
            pieces << piece.trimmed();
    }
    return pieces;
}

// All pieces must stand in one and the same text; pieces spread over two labels do not count.
// Their order is not checked. With no pieces at all, any single text is enough.
bool shows(const QStringList &texts, const QStringList &pieces)
{
    return std::any_of(texts.begin(), texts.end(), [&pieces](const QString &text) {
        return std::all_of(pieces.begin(), pieces.end(), [&text](const QString &piece) { return text.contains(piece); });
    });
}

// Every text of the window reads. A first-use guide dims the page under its
// veil on purpose: its own texts are judged over the veil, then it is closed
// as a person would and the page is judged as it is read.
void expectEveryTextReads(QWidget *window, const QString &where)
{
    // Searches afresh on each call instead of keeping a pointer, because the wait below goes on
    // while the guide closes and may be deleted.
    const auto shownGuide = [window]() -> GuideViewController * {
        for (GuideViewController *guide : window->findChildren<GuideViewController *>()) {
            if (guide->isVisible())
                return guide;
        }
        return nullptr;
    };
    if (GuideViewController *guide = shownGuide()) {
        TextContrast::expectReadable(window, guide, where + QStringLiteral(", the guide"));
        // If the guide cannot be closed, the function ends here and the page under the veil is not
        // judged, as its dimmed texts would only add misleading failures.
        ASSERT_TRUE(guide->exitButton()->isVisible());
        QTest::mouseClick(guide->exitButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&shownGuide] { return !shownGuide(); }, 3000)) << "the guide never went";
    }
    // The count guards against an empty success: a window in which no text was found would
    // otherwise pass without anything being judged.
    EXPECT_GT(TextContrast::expectEveryTextReadable(window, where), 0) << where.toStdString() << ": no text judged";
}

// Declared ahead because the types need each other: a ScreenState holds a function that takes the
// fixture, and the fixture has a ScreenState as its parameter.
class ScreenLanguageTable;
using Reach = std::function<void(ScreenLanguageTable &)>;

// One state of one screen, how a person gets there, and the English key of
// the title that state shows.
struct ScreenState
{
    // Joined with the state to form the test's name, so both may hold only letters, digits and
    // underscores, and each pair may appear once in the table.
    const char *screen;
    const char *state;
    // Runs inside the test, after SetUp() has launched the application. It reports trouble through
    // googletest's failures, which the test body checks afterwards.
    Reach reach;
    // The key exactly as the tables hold it, leading spaces and placeholders included, as in "
    // cleaned". The lookup needs them; they are taken off only for the comparison with the screen.
    const char *titleKey;
};

// Googletest finds this function by its argument's type and prints a parameter with it. Without it
// a failure would show the struct as raw bytes.
void PrintTo(const ScreenState &state, std::ostream *out)
{
    *out << state.screen << ' ' << state.state;
}

// The parameter pairs a state with a language code. The helpers are public because the reach
// functions are lambdas and free functions outside the class.
class ScreenLanguageTable : public ToolScreenTest, public ::testing::WithParamInterface<std::tuple<ScreenState, const char *>>
{
public:
    ScreenLanguageTable()
        : ToolScreenTest({})
    { }
    using ToolScreenTest::delegate;

    // Null when another kind of page is the current one, which is why callers check the pointer
    // before they use it.
    template <class Screen> Screen *screen() const { return qobject_cast<Screen *>(delegate->currentVC()); }
    // Clicks SCAN and waits until the screen has ended its scan and shows RESTART.
    template <class Screen> void scanned(QWidget *(*restart)(Screen *))
    {
        // The button comes in through a function because the screens name it differently: some
        // have restartButton(), others newRestartButton().
        Screen *shown = screen<Screen>();
        ASSERT_NE(shown, nullptr);
        click(shown->scanButton());
        // That nothing is being done is also true before a scan starts. The visible button is what
        // tells the end of the scan from its beginning.
        ASSERT_TRUE(waitFor([shown, restart] { return !shown->isDoing() && restart(shown)->isVisible(); })) << "the scan never ended";
    }
    // Clicks SCAN while the global queue is held: the scan shows its start and waits.
    template <class Screen> void scanning()
    {
        Screen *shown = screen<Screen>();
        ASSERT_NE(shown, nullptr);
        // The hold must come before the click; the other way round, the scan could be over before
        // anyone looked at it.
        hold();
        click(shown->scanButton());
        // Asked at once, without a wait: the click itself has to put the screen into its scanning
        // state, since the queued work cannot do it.
        ASSERT_TRUE(shown->isDoing());
    }
    // Clicks the control that starts a clean while the global queue is held:
    // the clean shows its start and waits.
    template <class Screen> void cleaning(QWidget *control)
    {
        // The caller has found the control by now, on a page whose scan has already ended. The
        // hold therefore stops the clean and not the scan before it.
        hold();
        click(control);
        ASSERT_TRUE(screen<Screen>()->isDoing()) << "the clean did not start";
    }
    // Clicks the control that starts a clean and waits for its end.
    template <class Screen> void cleaned(QWidget *control, const std::function<bool(Screen *)> &ended)
    {
        // The screen's own sign of the end is passed in as ended, because each page finishes
        // differently: a restart button, a done button or a particular face.
        Screen *shown = screen<Screen>();
        ASSERT_NE(shown, nullptr);
        click(control);
        ASSERT_TRUE(waitFor([shown, ended] { return !shown->isDoing() && ended(shown); })) << "the clean never ended";
    }
    // The virus scan of the home, from the type chooser.
    void scanForViruses()
    {
        // Starts the scan but does not wait for it. The callers either hold the queue beforehand
        // or wait for the report themselves.
        delegate->onVirusScan();
        auto *shown = screen<SecurityViewController>();
        ASSERT_NE(shown, nullptr);
        // The guide may or may not be there. It has to be gone before the row in the chooser is
        // clicked, as it would lie over it.
        if (shown->guideButton() && shown->guideButton()->isVisible()) {
            click(shown->guideButton());
            ASSERT_TRUE(waitFor([shown] { return !shown->guideVC(); }, 3000)) << "the guide never went";
        }
        QWidget *home = shown->typeVC()->rowView(0);
        ASSERT_NE(home, nullptr);
        // A row is not a button, so the click goes to its middle by coordinates. The events are
        // then processed so that the scan has been asked for when this returns.
        QTest::mouseClick(home, Qt::LeftButton, Qt::NoModifier, QPoint(home->width() / 2, home->height() / 2));
        QCoreApplication::processEvents();
    }
    // Call it after all work the state needs has been done, as anything queued later waits. A
    // second call would build the new hold while the old one still stands, since the old one goes
    // only on assignment.
    void hold()
    {
        held = std::make_unique<HeldQueue>();
        ASSERT_TRUE(held->held());
    }

    // Kept by the fixture and not by the helper, so that the queue stays held after the reach
    // function returns, while the texts are read and the picture is taken. TearDown() lets it go.
    std::unique_ptr<HeldQueue> held;

protected:
    // The base comes first and the launch last. The language, the system root, the inventory and
    // the planted files must all be in place before the application starts.
    void SetUp() override
    {
        ToolScreenTest::SetUp();
        UserDefaults::standard().setValue(QStringLiteral("LanguageSetting"), QString::fromLatin1(language()));
        QDir().mkpath(AdwareTestHome::systemRoot() + QStringLiteral("/Applications"));
        QDir().mkpath(AdwareTestHome::systemRoot() + QStringLiteral("/Library"));
        SystemRoot::setOverride(AdwareTestHome::systemRoot());
        AdwareScanner::shareInstance()->setInventory(&inventory);
        plantHome();
        launch();
    }
    // The queue is released first, so that waiting work can move again before the base takes the
    // application down.
    void TearDown() override
    {
        held.reset();
        ToolScreenTest::TearDown();
        // The scanner is shared by the whole process, while the inventory is a member of this
        // fixture. The pointer is taken back before the fixture goes, or the next test would start
        // with a dangling one.
        AdwareScanner::shareInstance()->setInventory(nullptr);
        SystemRoot::setOverride(QString());
    }

    // Lent to the shared scanner by address from SetUp() to TearDown(), so it has to live as long
    // as the fixture.
    AdwareTestHome::TestInventory inventory;

    static const char *language() { return std::get<1>(GetParam()); }

    // A little of what each tool looks for.
    static void plantHome()
    {
        TestFiles::write(home("Library/Caches/com.example.editor/thumbnails.db"), QByteArray(40'000, 't'));
        TestFiles::write(home("Library/Logs/editor.log"), QByteArray(3'000, 'l'));
        // The same bytes go into two files under Pictures, which makes them duplicates. The
        // setting below names that folder as the one to search.
        const QByteArray song(90'000, 's');
        TestFiles::write(home("Pictures/tune.mp3"), song);
        TestFiles::write(home("Pictures/tune copy.mp3"), song);
        TestFiles::write(home("Documents/notes.txt"), QByteArray("notes"));
        UserDefaults::standard().setValue(QStringLiteral("DuplicateSavePaths"), QStringList{home("Pictures")});
        // A large file left alone for a year.
        QDir().mkpath(home("Downloads"));
        // resize() gives the file its 30,000,000 bytes without writing them, which keeps the setup
        // quick.
        QFile large(home("Downloads/holiday.mov"));
        EXPECT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(30'000'000));
        // Set after the resize, which would itself renew the time, and while the file is open, as
        // setFileTime() requires. 400 days back is safely more than a year.
        EXPECT_TRUE(large.setFileTime(QDateTime::currentDateTime().addDays(-400), QFileDevice::FileModificationTime));
        // A link on the Desktop whose target is gone.
        QDir().mkpath(home("Desktop"));
        // Projects/gone is never made in this home, so the link leads nowhere.
        QFile::link(home("Projects/gone"), home("Desktop/Old project link"));
        // A launch agent that the adware list names, and the test text of the virus list.
        const QString definitions = TestEnvironment::home() + QStringLiteral("/adware.plist");
        // The pattern reads com\.nimbus\..* once C++ has taken its backslashes. It matches
        // com.nimbus.agent, the label of the agent written just below.
        AdwareTestHome::writeDefinitions(
            definitions, {AdwareTestHome::record(QStringLiteral("Nimbus"), {{"launch", QVariantList{"com\\.nimbus\\..*"}}})});
        AdwareScanner::shareInstance()->setDefinitionPath(definitions);
        AdwareTestHome::writeAgent(
            AdwareTestHome::userAgents() + QStringLiteral("/com.nimbus.agent.plist"), QStringLiteral("com.nimbus.agent"));
        // The signature is the first 40 characters of the test text, and the whole text is written
        // to Documents/eicar.com, so the scan has a file to find.
        const QString signatures = TestEnvironment::home() + QStringLiteral("/CV.data");
        VirusTestRecord::write(signatures, {{QStringLiteral("Eicar-Test-Signature"), VirusTestRecord::eicarText().left(40), 0}}, {});
        VirtualScan::shareVirtualScan().setSignaturePath(signatures);
        TestFiles::write(home("Documents/eicar.com"), VirusTestRecord::eicarText());
        // An application with a cache of its own.
        QDir().mkpath(home("Applications/Editor.app/Contents/MacOS"));
        // The identifier com.example.editor is also the name of the cache folder planted at the
        // top. This is what ties the cache to the application.
        PlistCodec::writeFile(home("Applications/Editor.app/Contents/Info.plist"),
            QVariantMap{{"CFBundleIdentifier", "com.example.editor"}, {"CFBundleExecutable", "Editor"}, {"CFBundleName", "Editor"}}, false);
        TestFiles::write(home("Applications/Editor.app/Contents/MacOS/Editor"), QByteArray(6000, 'x'));
        // A launch agent that starts a program at login.
        PlistCodec::writeFile(home("Library/LaunchAgents/com.acme.sync.plist"),
            QVariantMap{{"Label", "com.acme.sync"}, {"ProgramArguments", QVariantList{"/usr/local/bin/acme-sync", "--daemon"}}}, false);
        // An iOS backup without its Info.plist, which the scan checks.
        TestFiles::write(home(QStringLiteral("Library/Application Support/MobileSync/Backup/broken/Manifest.db")), QByteArray(50'000, 'x'));
        // A day of Chrome history and a Safari extension.
        EXPECT_TRUE(BrowserFixtures::writeChromeHistory({{"https://c.com/", "C", 13000000000000000LL, 1}}));
        TestFiles::write(SearchApplications::safariExtensionsFolder() + QStringLiteral("/Blocker.safariextz"), QByteArray(7000, 's'));
    }

    // Names of what lies under the home: a text that is one of them is a
    // name, not a text of the screen.
    static QStringList homeNames()
    {
        // Goes through all levels and takes hidden entries and folders too. Names are kept without
        // their paths, because a page may show just "Editor.app" or "notes.txt".
        QStringList names;
        QDirIterator entries(TestEnvironment::home(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (entries.hasNext())
            names << entries.nextFileInfo().fileName();
        return names;
    }
};

// Passed to scanned() as a function; the compiler picks the right instance from the screen type
// given there. Returning QWidget * lets screens with different button classes share one signature.
template <class Screen> QWidget *newRestart(Screen *screen)
{
    return screen->newRestartButton();
}
template <class Screen> QWidget *restart(Screen *screen)
{
    return screen->restartButton();
}

// The large-and-old results with the year-old film checked.
void openLargeResults(ScreenLanguageTable &t)
{
    t.delegate->onLargeup();
    t.scanned<OldViewController>(restart);
    // scanned() may have failed and returned early. Going on would use a page that is not there or
    // has no results.
    if (t.HasFatalFailure())
        return;
    auto *screen = t.screen<OldViewController>();
    ScreenLanguageTable::click(screen->selectVC()->findChild<QWidget *>(QStringLiteral("detailButton")));
    ASSERT_TRUE(ScreenLanguageTable::waitFor([screen] { return screen->detailVC()->isVisible(); }));
    OldDetailViewController *results = screen->detailVC();
    // Which category holds the film is not assumed: each one is clicked in turn until the file
    // pane shows the name. indexOf() gives -1 for a pane without it.
    for (int row = 0; row < results->rows().size(); ++row) {
        ScreenLanguageTable::click(results->rowView(row));
        const qsizetype at = results->filePane()->shownNames().indexOf(QStringLiteral("holiday.mov"));
        if (at >= 0) {
            OldFileList *list = results->filePane()->list();
            // A click turns the check over, so a film that is already checked must not be clicked.
            if (!list->file(int(at))->isCheck()) {
                // The row has to be scrolled into view first. The click goes to a point in the
                // viewport, and the box of a row outside it could not be hit.
                list->scrollTo(list->model()->index(int(at), 0));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->checkRect(int(at)).center());
            }
            ASSERT_TRUE(list->file(int(at))->isCheck());
            return;
        }
    }
    FAIL() << "the results do not show the film";
}

// The duplicates' results with the Smart choice checked.
void duplicatesSmartChecked(ScreenLanguageTable &t)
{
    t.delegate->onDuplicateup();
    t.scanned<DuplicateViewController>(restart);
    if (t.HasFatalFailure())
        return;
    auto *screen = t.screen<DuplicateViewController>();
    ScreenLanguageTable::click(screen->selectFileVC()->findChild<QAbstractButton *>(QStringLiteral("detailButton")));
    // The page counts as open only when its mode has changed and the animation is over, so that
    // the choice below is made on a page that stands still.
    ASSERT_TRUE(ScreenLanguageTable::waitFor([screen] { return screen->UIMode() == 1 && !screen->isAniming(); }));
    screen->onSelectBy(FileArray::Smart);
    // Written here because the callers click the remove button next, and the setting must be in
    // place by then.
    UserDefaults::standard().setBool(QStringLiteral("DuplicateWarningHidden"), true);
}

// The privacy summary with Chrome's history checked.
void privacyChecked(ScreenLanguageTable &t)
{
    t.delegate->onBrowserup();
    t.scanned<BrowserViewController>(restart);
    if (t.HasFatalFailure())
        return;
    // The check is set on the shared manager, behind the page's back. The call to allHasCheck()
    // afterwards brings the page's remove button up to date.
    BroswerManager::shareBroswerManager().setBrowserCheck(0, true);
    t.screen<BrowserViewController>()->allHasCheck();
}

// The extensions' results with every item checked.
void extensionResults(ScreenLanguageTable &t)
{
    // The one item this checks is the Safari extension planted as Blocker. The other items stay as
    // the scan left them.
    t.delegate->onExtension();
    auto *screen = t.screen<ExtensionViewController>();
    ASSERT_NE(screen, nullptr);
    ScreenLanguageTable::click(screen->scanButton());
    ASSERT_TRUE(ScreenLanguageTable::waitFor([screen] { return screen->state() == ExtensionViewController::Results; }));
    ExtensionShowVC *categories = screen->showVC();
    // The item is looked up in the data of each kind first, and only the kind that has it is then
    // opened on the page.
    for (int kind = 0; kind < ExtensionShowVC::kindCount; ++kind) {
        for (const AppItemPtr &item : ExtensionShowVC::dataWithIndex(kind)) {
            if (item->name() != QStringLiteral("Blocker"))
                continue;
            // The detail pane lists the files of the current kind, so the row is selected and the
            // events processed before the item's cell is asked for.
            categories->tableView()->setCurrentRow(kind);
            QCoreApplication::processEvents();
            // Two steps lead from the item to its cell: its line in the pane, then the widget on
            // that line. The pointer is checked before the box is clicked.
            CustomTableCellView *cell = categories->detailFileVC()->cellOf(categories->detailFileVC()->lineOf(item));
            ASSERT_NE(cell, nullptr);
            ScreenLanguageTable::click(ExtensionDetailFileViewController::checkBoxOf(cell));
            ASSERT_TRUE(screen->disableButton()->isEnabled()) << "the check did not enable removal";
            return;
        }
    }
    FAIL() << "the results do not list the Safari extension";
}

// The iTunes junk's detail page, the broken backup checked as the scan leaves it.
void itunesDetail(ScreenLanguageTable &t)
{
    t.delegate->onitunesJunk();
    t.scanned<iTunesViewController>(newRestart);
    if (t.HasFatalFailure())
        return;
    auto *screen = t.screen<iTunesViewController>();
    ScreenLanguageTable::click(screen->selectFileVC()->detailButton());
    // Three things must hold: the detail page is the current one, its controller exists, and the
    // slide is over. A click during the slide could miss its button.
    ASSERT_TRUE(ScreenLanguageTable::waitFor(
        [screen] { return screen->currentPage() == screen->detailParentView() && screen->detailVC() && !screen->isSliding(); }));
    // Nothing is clicked to check the backup. An enabled button proves that the scan left
    // something checked, which the clean in the callers relies on.
    ASSERT_TRUE(screen->removeButtonOnDetail()->isEnabled()) << "nothing is checked";
}

// The uninstaller, its first-use guide dismissed as a person would.
void openUninstaller(ScreenLanguageTable &t)
{
    t.delegate->onUninstaller();
    auto *screen = t.screen<UnistallViewController>();
    ASSERT_NE(screen, nullptr);
    // The guide shows on first use only, so its absence is no failure.
    if (screen->guideButton() && screen->guideButton()->isVisible()) {
        ScreenLanguageTable::click(screen->guideButton());
        ASSERT_TRUE(ScreenLanguageTable::waitFor([screen] { return !screen->guideVC(); }, 3000)) << "the guide never went";
    }
}

// The uninstaller's list with the editor application checked.
void uninstallerEditorChecked(ScreenLanguageTable &t)
{
    // Goes through openUninstaller() so that the guide is out of the way before the scan button is
    // clicked.
    openUninstaller(t);
    if (t.HasFatalFailure())
        return;
    auto *screen = t.screen<UnistallViewController>();
    ScreenLanguageTable::click(screen->scanBottomButton());
    ASSERT_TRUE(ScreenLanguageTable::waitFor([screen] { return screen->state() == UnistallViewController::List && !screen->doing(); }));
    AppDetailViewController *list = screen->appVC();
    const AppItemList shown = list->currentData();
    for (int row = 0; row < shown.size(); ++row) {
        if (shown[row]->name() != QStringLiteral("Editor.app"))
            continue;
        // The widgets in rows() need not be in the order of the data. Each one carries its data
        // row in the property "row", and the one with the editor's number is clicked.
        for (QWidget *view : list->rows()) {
            if (view->property("row").toLongLong() == row) {
                ScreenLanguageTable::click(AppDetailViewController::checkBoxOf(view));
                return;
            }
        }
    }
    FAIL() << "the list does not show the editor";
}

// The similar photos' results with the copy of the pair checked.
void photoCopiesChecked(ScreenLanguageTable &t)
{
    // Two pictures that differ in a single argument, 95 against 85, so that they are alike but not
    // the same. They are written here and not in plantHome(), so the states of other tools do not
    // meet them.
    PhotoSweepScreenTest::writePhoto(QStringLiteral("Pictures/beach.jpg"), 1, 95, 170, 255);
    PhotoSweepScreenTest::writePhoto(QStringLiteral("Pictures/beach copy.jpg"), 1, 85, 170, 255);
    UserDefaults::standard().setBool(QStringLiteral("SweepWarningHidden"), true);
    t.delegate->onPhotoSweep();
    t.scanned<PhotoSweepVC>(newRestart);
    if (t.HasFatalFailure())
        return;
    auto *screen = t.screen<PhotoSweepVC>();
    ScreenLanguageTable::click(screen->selectFileVC()->findChild<QAbstractButton *>(QStringLiteral("detailButton")));
    // During the change of pages both can be visible. Waiting until the start page is hidden makes
    // sure that the results stand alone.
    ASSERT_TRUE(ScreenLanguageTable::waitFor([screen] { return screen->resultsPage()->isVisible() && !screen->startPage()->isVisible(); }));
    // The choice is made on the scanner's groups, not by clicks. The page is then told twice: its
    // list is reloaded, if there is one yet, and its button learns whether anything is checked.
    for (const ImageArrayPtr &group : SweepImageScanner::shareInstance()->imageArrays())
        group->setSelectWithType(ImageArray::kSelectAuto);
    if (screen->detailVC())
        screen->detailVC()->reloadData();
    screen->allHasCheck(SweepImageScanner::shareInstance()->selectCount() > 0);
    // A pair must give exactly one checked picture. With two, nothing of the pair would be kept;
    // with none, there would be no clean to show.
    ASSERT_EQ(SweepImageScanner::shareInstance()->selectCount(), 1);
}

// The one-click scan page, where the application opens.
OneScanVC *oneClickPage(ScreenLanguageTable &t)
{
    // This helper returns a value, and ASSERT works only in functions that return nothing. It
    // therefore uses EXPECT and hands back null, which the callers have to check.
    t.delegate->backScanView();
    auto *page = qobject_cast<OneScanVC *>(t.delegate->scanVC());
    EXPECT_NE(page, nullptr);
    if (page) {
        EXPECT_TRUE(ScreenLanguageTable::waitFor([page] { return page->isVisible(); }, 5000));
    }
    return page;
}

// The one-click page after a scan of every module.
OneScanVC *oneClickScanned(ScreenLanguageTable &t)
{
    OneScanVC *page = oneClickPage(t);
    if (!page)
        return nullptr;
    ScreenLanguageTable::click(page->scanButton());
    // The scan covers every module, hence the long limit of 60 seconds. On a timeout the function
    // gives null, so no caller goes on with half a result.
    const bool ended = ScreenLanguageTable::waitFor([page] { return !page->isScanRunning() && page->resultView()->isVisible(); }, 60000);
    EXPECT_TRUE(ended) << "the one-click scan never ended";
    return ended ? page : nullptr;
}

// The startup list with its first item, the adware list's launch agent, checked.
StartupViewController *startupFirstChecked(ScreenLanguageTable &t)
{
    t.delegate->onStartup();
    auto *page = t.screen<StartupViewController>();
    EXPECT_NE(page, nullptr);
    // The list fills from a scan on the global queue.
    if (!page || !ScreenLanguageTable::waitFor([page] { return !page->shownItems().isEmpty(); })) {
        // Fails without leaving the function by itself, which a function with a return value
        // needs; the return below does the leaving.
        ADD_FAILURE() << "the startup list is empty";
        return nullptr;
    }
    ScreenLanguageTable::click(page->cellAt(0)->checkBox());
    // Null also stands for a check that did not enable the button. No failure is recorded here for
    // that case, so the callers assert on the pointer.
    return page->disableButton()->isEnabled() ? page : nullptr;
}

// Googletest asks for this list while it registers the tests, before any fixture exists. Building
// an entry must therefore touch nothing of the application; all of that belongs inside the reach
// functions.
const QList<ScreenState> &screenStates()
{
    using T = ScreenLanguageTable;
    // Built on the first call and kept. Each test launches its own application, so no entry relies
    // on one before it and the order is free.
    static const QList<ScreenState> states = {
        {"SystemJunk", "Start", [](T &t) { t.delegate->onSystemup(); }, "SYSTEM JUNKS"},
        {"SystemJunk", "Scanning",
            [](T &t) {
                t.delegate->onSystemup();
                // The title expected here is the first message of the scan, which stays on the
                // page because the queue is held.
                t.scanning<SystemClearViewController>();
            },
            "Initialize the engine..."},
        {"SystemJunk", "Results",
            [](T &t) {
                t.delegate->onSystemup();
                t.scanned<SystemClearViewController>(restart);
            },
            "   system junks"},
        {"SystemJunk", "Cleaning",
            [](T &t) {
                t.delegate->onSystemup();
                t.scanned<SystemClearViewController>(restart);
                // Held only after the first scan has ended. That scan needs the queue and would
                // wait forever behind a hold made at the start.
                t.hold();
                T::click(t.screen<SystemClearViewController>()->cleanButton());
            },
            "CLEANING..."},
        {"SystemJunk", "Done",
            [](T &t) {
                t.delegate->onSystemup();
                t.scanned<SystemClearViewController>(restart);
                auto *screen = t.screen<SystemClearViewController>();
                T::click(screen->cleanButton());
                // The log view marks the finished clean. The screen being idle is not enough,
                // since it was idle before the click too.
                ASSERT_TRUE(T::waitFor([screen] { return !screen->isDoing() && screen->showLogView()->isVisible(); }));
            },
            "   junk files cleaned"},

        {"Privacy", "Start", [](T &t) { t.delegate->onBrowserup(); }, "PRIVACY"},
        {"Privacy", "Scanning",
            [](T &t) {
                t.delegate->onBrowserup();
                t.scanning<BrowserViewController>();
            },
            "Scanning"},
        {"Privacy", "Cleaning",
            [](T &t) {
                privacyChecked(t);
                // The button is looked up after privacyChecked() has run, when the page has its
                // results.
                t.cleaning<BrowserViewController>(t.screen<BrowserViewController>()->removeButton());
            },
            "STOP"},
        {"Privacy", "Done",
            [](T &t) {
                privacyChecked(t);
                // Two more conditions join the idle screen: the clean itself has ended and the
                // restart button shows.
                t.cleaned<BrowserViewController>(t.screen<BrowserViewController>()->removeButton(),
                    [](BrowserViewController *screen) { return !screen->cleanRunning() && screen->restartButton()->isVisible(); });
            },
            "   cleaned"},
        {"Privacy", "Results",
            [](T &t) {
                t.delegate->onBrowserup();
                t.scanned<BrowserViewController>(restart);
            },
            "   browser items"},

        {"Duplicates", "Start", [](T &t) { t.delegate->onDuplicateup(); }, "DUPLICATES"},
        {"Duplicates", "Scanning",
            [](T &t) {
                t.delegate->onDuplicateup();
                t.scanning<DuplicateViewController>();
            },
            "STOP"},
        {"Duplicates", "Results",
            [](T &t) {
                t.delegate->onDuplicateup();
                t.scanned<DuplicateViewController>(restart);
            },
            "  duplicate files"},
        {"Duplicates", "Cleaning",
            [](T &t) {
                duplicatesSmartChecked(t);
                t.cleaning<DuplicateViewController>(t.screen<DuplicateViewController>()->removeButton());
            },
            "STOP"},
        {"Duplicates", "Done",
            [](T &t) {
                duplicatesSmartChecked(t);
                auto *screen = t.screen<DuplicateViewController>();
                T::click(screen->removeButton());
                // The summary is the sign of the end here, so the general cleaned() helper is not
                // needed.
                ASSERT_TRUE(T::waitFor([screen] { return screen->summaryShown(); }));
            },
            "Unneeded Duplicate Files Removal"},

        {"LargeAndOld", "Start", [](T &t) { t.delegate->onLargeup(); }, "LARGE & OLD"},
        {"LargeAndOld", "Scanning",
            [](T &t) {
                t.delegate->onLargeup();
                t.scanning<OldViewController>();
            },
            "STOP"},
        {"LargeAndOld", "Results",
            [](T &t) {
                t.delegate->onLargeup();
                t.scanned<OldViewController>(restart);
            },
            "  files"},
        {"LargeAndOld", "Cleaning",
            [](T &t) {
                openLargeResults(t);
                t.cleaning<OldViewController>(t.screen<OldViewController>()->removeButton());
            },
            "STOP"},
        {"LargeAndOld", "Done",
            [](T &t) {
                openLargeResults(t);
                // The page has several faces, and reaching DoneFace is what tells the end of the
                // clean from the results before it.
                t.cleaned<OldViewController>(t.screen<OldViewController>()->removeButton(),
                    [](OldViewController *screen) { return screen->page() == OldViewController::DoneFace; });
            },
            "Clean Complete"},

        {"Startup", "List", [](T &t) { t.delegate->onStartup(); }, "STARTUP OPTIMIZER"},
        {"Startup", "TurningOff",
            [](T &t) {
                StartupViewController *page = startupFirstChecked(t);
                // The helper can give null without recording a failure, so this line is where a
                // check that did not take is reported.
                ASSERT_NE(page, nullptr);
                t.hold();
                T::click(page->disableButton());
                // The progress page appears some time after the click, and with the queue held it
                // stays until the texts have been judged.
                ASSERT_TRUE(T::waitFor([page] { return page->cleanReportVC() && page->cleanReportVC()->isVisible(); }));
            },
            "CLEANING..."},
        {"Startup", "Report",
            [](T &t) {
                StartupViewController *page = startupFirstChecked(t);
                ASSERT_NE(page, nullptr);
                T::click(page->disableButton());
                // The reverse of the state above: the progress page must be gone, the report
                // visible and the animation over.
                ASSERT_TRUE(T::waitFor([page] { return page->reportView()->isVisible() && !page->cleanReportVC() && !page->isAniming(); }));
            },
            "   optimized"},

        {"Uninstaller", "Start", [](T &t) { t.delegate->onUninstaller(); }, "UNINSTALLER"},
        {"Uninstaller", "Scanning",
            [](T &t) {
                openUninstaller(t);
                auto *screen = t.screen<UnistallViewController>();
                t.hold();
                T::click(screen->scanBottomButton());
                // Asserted directly, because the click alone has to change the state; the work
                // behind it is held.
                ASSERT_EQ(screen->state(), UnistallViewController::Scanning);
            },
            "Uninstall unwanted applications correctly."},
        {"Uninstaller", "Removing",
            [](T &t) {
                uninstallerEditorChecked(t);
                auto *screen = t.screen<UnistallViewController>();
                t.hold();
                T::click(screen->unistallButton());
                // Waited for, unlike the scan above, so the change to Removing may come after the
                // click has returned.
                ASSERT_TRUE(T::waitFor([screen] { return screen->state() == UnistallViewController::Removing; }));
            },
            "CLEANING..."},
        {"Uninstaller", "Result",
            [](T &t) {
                uninstallerEditorChecked(t);
                auto *screen = t.screen<UnistallViewController>();
                T::click(screen->unistallButton());
                // The state may change before the page has finished moving, so the animation and
                // the work must both be over as well.
                ASSERT_TRUE(T::waitFor(
                    [screen] { return screen->state() == UnistallViewController::Result && !screen->isAnimil() && !screen->doing(); }));
            },
            "Clean Complete"},

        {"SimilarPhotos", "Start", [](T &t) { t.delegate->onPhotoSweep(); }, "PHOTO CLEANER"},
        {"SimilarPhotos", "Results",
            [](T &t) {
                t.delegate->onPhotoSweep();
                t.scanned<PhotoSweepVC>(newRestart);
            },
            "  similar photos"},
        {"SimilarPhotos", "Cleaning",
            [](T &t) {
                photoCopiesChecked(t);
                auto *screen = t.screen<PhotoSweepVC>();
                t.hold();
                T::click(screen->removeButtonOnDetail());
                ASSERT_TRUE(screen->isDoing());
                // Mode 2 is the one this page has while it cleans. Checking it as well as
                // isDoing() makes sure that the face has changed, not just the flag.
                ASSERT_EQ(screen->UIMode(), 2);
            },
            "CLEANING..."},
        {"SimilarPhotos", "Done",
            [](T &t) {
                photoCopiesChecked(t);
                auto *screen = t.screen<PhotoSweepVC>();
                T::click(screen->removeButtonOnDetail());
                ASSERT_TRUE(T::waitFor([screen] { return !screen->isDoing() && screen->summaryShown(); }));
            },
            "Clean Complete"},

        {"Adware", "Start", [](T &t) { t.delegate->onSecurity(); }, "ADWARE CLEANUP"},
        {"Adware", "Scanning",
            [](T &t) {
                t.delegate->onSecurity();
                t.scanning<AdwareViewController>();
            },
            "Analyzing you files..."},
        {"Adware", "Results",
            [](T &t) {
                t.delegate->onSecurity();
                t.scanned<AdwareViewController>(newRestart);
            },
            "  adware files"},
        {"Adware", "Cleaning",
            [](T &t) {
                t.delegate->onSecurity();
                t.scanned<AdwareViewController>(newRestart);
                // No box is clicked between the scan and the clean; the remove button works on
                // what the scan left checked.
                t.cleaning<AdwareViewController>(t.screen<AdwareViewController>()->removeButton());
            },
            "STOP"},
        {"Adware", "Done",
            [](T &t) {
                t.delegate->onSecurity();
                t.scanned<AdwareViewController>(newRestart);
                t.cleaned<AdwareViewController>(t.screen<AdwareViewController>()->removeButton(),
                    [](AdwareViewController *screen) { return screen->cleanRestartButton()->isVisible(); });
            },
            "Clean Complete"},

        {"ITunesJunk", "Start", [](T &t) { t.delegate->onitunesJunk(); }, "iTunes Junk"},
        {"ITunesJunk", "Results",
            [](T &t) {
                t.delegate->onitunesJunk();
                t.scanned<iTunesViewController>(newRestart);
            },
            "  iTunes junk files"},
        {"ITunesJunk", "Cleaning",
            [](T &t) {
                itunesDetail(t);
                t.cleaning<iTunesViewController>(t.screen<iTunesViewController>()->removeButtonOnDetail());
            },
            "CLEANING..."},
        {"ITunesJunk", "Done",
            [](T &t) {
                itunesDetail(t);
                // The done button can be visible while the page still slides in, so the slide must
                // be over too.
                t.cleaned<iTunesViewController>(t.screen<iTunesViewController>()->removeButtonOnDetail(),
                    [](iTunesViewController *screen) { return screen->doneButton()->isVisible() && !screen->isSliding(); });
            },
            "Clean Complete"},

        {"Alias", "Start", [](T &t) { t.delegate->onAlias(); }, "Alias Finder"},
        {"Alias", "Results",
            [](T &t) {
                t.delegate->onAlias();
                t.scanned<AliasViewController>(newRestart);
            },
            "  alias files"},
        {"Alias", "Cleaning",
            [](T &t) {
                t.delegate->onAlias();
                t.scanned<AliasViewController>(newRestart);
                // As with the adware, the clean follows straight on the scan, with the broken link
                // as the scan left it.
                t.cleaning<AliasViewController>(t.screen<AliasViewController>()->removeButton());
            },
            "Cleaning, please waiting..."},
        {"Alias", "Done",
            [](T &t) {
                t.delegate->onAlias();
                t.scanned<AliasViewController>(newRestart);
                t.cleaned<AliasViewController>(t.screen<AliasViewController>()->removeButton(),
                    [](AliasViewController *screen) { return screen->doneButton()->isVisible(); });
            },
            " Saved"},

        {"Shredder", "Start", [](T &t) { t.delegate->onEraser(); }, "Eraser"},
        {"Shredder", "Shredding",
            [](T &t) {
                t.delegate->onEraser();
                auto *screen = t.screen<ShredderViewController>();
                ASSERT_NE(screen, nullptr);
                // This tool has no scan. The planted notes.txt is given to it directly, and the
                // shred is then held like any other clean.
                screen->addFiles({T::home("Documents/notes.txt")});
                t.cleaning<ShredderViewController>(screen->shredderButton());
            },
            "STOP"},
        {"Shredder", "Done",
            [](T &t) {
                t.delegate->onEraser();
                auto *screen = t.screen<ShredderViewController>();
                ASSERT_NE(screen, nullptr);
                screen->addFiles({T::home("Documents/notes.txt")});
                T::click(screen->shredderButton());
                // The done button must show besides the idle screen, which was already idle before
                // the shred began.
                ASSERT_TRUE(T::waitFor([screen] { return !screen->isDoing() && screen->doneButton()->isVisible(); }));
            },
            "   files shredded"},

        {"Extensions", "Start", [](T &t) { t.delegate->onExtension(); }, "Extensions"},
        {"Extensions", "Results",
            [](T &t) {
                t.delegate->onExtension();
                auto *screen = t.screen<ExtensionViewController>();
                ASSERT_NE(screen, nullptr);
                T::click(screen->scanButton());
                // This screen tells its progress through state(), so the wait is for Results and
                // not for a restart button as in scanned().
                ASSERT_TRUE(T::waitFor([screen] { return screen->state() == ExtensionViewController::Results; }));
            },
            "%ld   extensions were found"},
        {"VirusScan", "Start", [](T &t) { t.delegate->onVirusScan(); }, "System Security"},
        {"VirusScan", "Scanning",
            [](T &t) {
                // The hold comes before the whole helper, because the click that starts the scan
                // is inside it and leaves no later moment to hold.
                t.hold();
                t.scanForViruses();
                ASSERT_TRUE(t.screen<SecurityViewController>()->isDoing());
            },
            "STOP"},
        {"VirusScan", "Report",
            [](T &t) {
                t.scanForViruses();
                auto *screen = t.screen<SecurityViewController>();
                ASSERT_TRUE(T::waitFor([screen] { return !screen->isDoing() && screen->reportParentView()->isVisible(); }));
            },
            "Scanned Objects:"},
        {"VirusScan", "Cleaning",
            [](T &t) {
                t.scanForViruses();
                auto *screen = t.screen<SecurityViewController>();
                ASSERT_TRUE(T::waitFor([screen] { return !screen->isDoing() && screen->reportParentView()->isVisible(); }));
                // The scan must have written its report before this call, because cleaning() holds
                // the queue before it clicks.
                t.cleaning<SecurityViewController>(screen->removeButton());
            },
            "STOP"},
        {"VirusScan", "Done",
            [](T &t) {
                t.scanForViruses();
                auto *screen = t.screen<SecurityViewController>();
                ASSERT_TRUE(T::waitFor([screen] { return !screen->isDoing() && screen->reportParentView()->isVisible(); }));
                // The head view of the result marks the end, together with the idle screen that
                // cleaned() asks for itself.
                t.cleaned<SecurityViewController>(
                    screen->removeButton(), [](SecurityViewController *shown) { return shown->theadView()->isVisible(); });
            },
            "Viruses Files Removal"},
        {"Extensions", "Scanning",
            [](T &t) {
                t.delegate->onExtension();
                auto *screen = t.screen<ExtensionViewController>();
                ASSERT_NE(screen, nullptr);
                t.hold();
                T::click(screen->scanButton());
                ASSERT_EQ(screen->state(), ExtensionViewController::Scanning);
            },
            "Manage widgets, plugins, and extensions installed on your Mac."},
        {"Extensions", "Removing",
            [](T &t) {
                extensionResults(t);
                t.hold();
                T::click(t.screen<ExtensionViewController>()->disableButton());
                // Read right after the click, without a wait: this screen changes its state within
                // the click.
                ASSERT_EQ(t.screen<ExtensionViewController>()->state(), ExtensionViewController::Removing);
            },
            "CLEANING..."},
        {"Extensions", "Report",
            [](T &t) {
                extensionResults(t);
                auto *screen = t.screen<ExtensionViewController>();
                T::click(screen->disableButton());
                // Waits for the animation as well, so that the report is judged in its place.
                ASSERT_TRUE(T::waitFor([screen] { return screen->state() == ExtensionViewController::Report && !screen->isAnimating(); }));
            },
            "Clean Complete"},
        {"OneClick", "Start", [](T &t) { oneClickPage(t); }, "SCAN"},
        {"OneClick", "Scanning",
            [](T &t) {
                OneScanVC *page = oneClickPage(t);
                ASSERT_NE(page, nullptr);
                t.hold();
                T::click(page->scanButton());
                ASSERT_TRUE(page->isScanRunning());
            },
            "STOP"},
        {"OneClick", "Results", [](T &t) { oneClickScanned(t); }, "CLEAN"},
        {"OneClick", "Cleaning",
            [](T &t) {
                OneScanVC *page = oneClickScanned(t);
                ASSERT_NE(page, nullptr);
                t.hold();
                T::click(page->cleanButton());
                // The cleaning view slides in from the side. At x = 0 it has arrived, and only
                // then do its texts stand where a person reads them.
                ASSERT_TRUE(T::waitFor([page] { return page->cleaning() && page->cleanView()->pos().x() == 0; }));
            },
            "CLEANING..."},
        {"OneClick", "Done",
            [](T &t) {
                OneScanVC *page = oneClickScanned(t);
                ASSERT_NE(page, nullptr);
                T::click(page->cleanButton());
                // The clean is over and its view has gone, so what is judged is the page
                // underneath with its result.
                ASSERT_TRUE(T::waitFor([page] { return !page->cleaning() && !page->cleanView()->isVisible(); }));
            },
            "SAVED"},
        {"Memory", "Idle", [](T &t) { t.delegate->onMemory(); }, "Memory Optimization"},
        {"Memory", "Freeing",
            [](T &t) {
                t.delegate->onMemory();
                // The button is found by its object name in the memory page's view, and the helper
                // then checks the page that is current.
                t.cleaning<MemoryCleanViewController>(t.delegate->memoryVC()->view()->findChild<QWidget *>(QStringLiteral("cleanButton")));
            },
            "STOP"},
        {"Memory", "Done",
            [](T &t) {
                t.delegate->onMemory();
                t.cleaned<MemoryCleanViewController>(t.delegate->memoryVC()->view()->findChild<QWidget *>(QStringLiteral("cleanButton")),
                    [](MemoryCleanViewController *screen) {
                        // The page has no button that marks the end, so a detail text that is
                        // there and not empty is taken as the sign.
                        auto *detail = screen->view()->findChild<QLabel *>(QStringLiteral("detailText"));
                        return detail && !detail->text().isEmpty();
                    });
            },
            "MEMORY IS THE BEST, NO OPTIMIZATION IS NEEDED"},
    };
    return states;
}

} // namespace

// Each state of each screen in each language: every text reads on what it
// is drawn on; in a translated language the state's title shows translated,
// and no English text that the tables translate shows.
TEST_P(ScreenLanguageTable, ShowsItsTitleInItsLanguageAndEveryTextReads)
{
    const ScreenState &state = std::get<0>(GetParam());
    const bool english = QString::fromLatin1(language()) == QLatin1String("en");
    // May be null for English, which is why the pointer is checked only for the other languages
    // and used only where English has been ruled out.
    const auto bundle = LanguageBundle::forLanguage(QString::fromLatin1(language()));
    const QString key = QString::fromUtf8(state.titleKey);
    QString title;
    if (!english) {
        ASSERT_NE(bundle, nullptr);
        ASSERT_TRUE(bundle->contains(key)) << "no translation of \"" << state.titleKey << "\"";
        title = bundle->localizedStringForKey(key);
        // A translation equal to its key would make the search below succeed on an untranslated
        // page, so the table is checked before the screen.
        ASSERT_NE(title.trimmed(), key.trimmed()) << "the title is not translated";
    }

    state.reach(*this);
    // HasFailure() and not HasFatalFailure(): the helpers that return a value report through
    // EXPECT, which is not fatal, and a state not reached must not be judged.
    if (HasFailure())
        return;
    // A page that slides in is looked at once it stands in place.
    if (!Settle::untilStill(delegate->window(), 3000))
        std::cout << "still moving: " << state.screen << ' ' << state.state << std::endl;
    MainWindow *window = delegate->window();
    // The tool list shows the tools' names in every state. A title such as "Alias Finder" would be
    // found there whatever the page shows, so the list is left out of the search for the title.
    const QWidget *list = window->tableView();
    if (!english) {
        const QStringList pieces = fixedPieces(title);
        // Looks once straight away and, if the title is not there yet, goes on looking for up to 5
        // seconds. The texts are collected anew each time, as the page may still replace its
        // labels.
        const bool shown
            = shows(visibleTexts(window, list), pieces) || waitFor([&] { return shows(visibleTexts(window, list), pieces); }, 5000);
        EXPECT_TRUE(shown) << "no \"" << title.toStdString() << "\" among: " << visibleTexts(window, list).join(" | ").toStdString();
    }
    // A picture for people, to see that the texts fit.
    saveScreenshot(QStringLiteral("language-table-%1-%2-%3.png")
                       .arg(QString::fromLatin1(state.screen), QString::fromLatin1(state.state), QString::fromLatin1(language())));
    // Runs for English too, and after the picture, because it closes a guide that is open. The
    // search for leftover English below therefore sees the page without it.
    expectEveryTextReads(window,
        QStringLiteral("%1 %2, %3")
            .arg(QString::fromLatin1(state.screen), QString::fromLatin1(state.state), QString::fromLatin1(language())));
    if (english)
        return;

    // Collected once the state has been reached, so that files the application made on the way are
    // known as names too.
    const QStringList names = homeNames();
    // This time the tool list is included, as its names must be translated as well. Looking up a
    // text that is no English key gives the text back, so it passes. "STOP" on a Japanese page
    // would give its translation, differ, and fail.
    for (const QString &text : visibleTexts(window)) {
        // Texts with a slash are taken for paths and left out, like the names of files, since
        // neither is translated.
        if (names.contains(text) || text.contains(QLatin1Char('/')))
            continue;
        // An English key shown as it is: the text was not looked up.
        EXPECT_EQ(bundle->localizedStringForKey(text), text) << "English text shown: \"" << text.toStdString() << "\"";
    }
}

// Every state is combined with each of the three languages, so a new entry in the table adds three
// tests.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLanguageTable,
    ::testing::Combine(::testing::ValuesIn(screenStates()), ::testing::Values("en", "ja", "zh-Hans")),
    [](const ::testing::TestParamInfo<std::tuple<ScreenState, const char *>> &info) {
        const ScreenState &state = std::get<0>(info.param);
        // Test names may hold only letters, digits and underscores, so the hyphen of zh-Hans is
        // taken out: the first entry becomes SystemJunkStart_zhHans.
        return std::string(state.screen) + state.state + "_" + QString::fromLatin1(std::get<1>(info.param)).remove('-').toStdString();
    });
