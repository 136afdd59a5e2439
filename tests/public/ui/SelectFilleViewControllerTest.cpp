/*
 * Drives a folder-list panel the way a user would, with simulated drops, mouse clicks and scripted
 * answers to the open panel, and checks what reaches the page that owns it. The page lends the
 * panel its string list and acts as its delegate, so an action can be followed in three places:
 * the shared list, the list saved in the user defaults, and the recorded callbacks. Drops,
 * removals and Clear List report to the owner at once, while an addition through the open panel
 * reports about half a second later, and tests must wait for it. Hooks for the open panel and the
 * workspace are global and are reset after each test.
 */
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QGraphicsEffect>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/ui/BounceView.h"
#include "public/ui/DragView.h"
#include "public/ui/HomeFloderViewController.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/SelectFilleCell.h"
#include "public/ui/SelectFilleDelegate.h"
#include "public/ui/SelectFilleViewController.h"
#include "support/DropSimulator.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"

namespace {

// A small tool page of the test's own: it owns the list, hosts the panel
// and keeps a scan button that follows updateFile.
class ToolPage : public QWidget, public SelectFilleDelegate
{
public:
    // The panel is given the address of datas and the page itself as delegate, so what it adds or
    // removes shows up directly in the members the tests read.
    ToolPage()
    {
        resize(640, 480);
        setAutoFillBackground(true);
        // A light stand-in for the dark tool page: the drop area's light
        // texts cannot be judged on it (the tools' pages judge them).
        setPalette(QPalette(QColor(243, 243, 246)));
        panel = new SelectFilleViewController(this);
        panel->setSaveKey("DuplicateSavePaths");
        panel->setTitleStr("Duplicates");
        panel->setDetailStr("Find identical files in the folders you choose");
        panel->setIcon(NamedImage::pixmap("leftbutton-duplicate-click"));
        panel->setDelegate(this);
        panel->setDatas(&datas);
        panel->setGeometry(20, 0, 600, 215);
        // The button is a child of the panel's scan view, so its geometry counts from that view's
        // corner and not from the page's.
        scanButton = new ImageButton(panel->scanView());
        scanButton->setImage(NamedImage::pixmap("fileselect-button"));
        scanButton->setText("SCAN");
        scanButton->setGeometry(0, 8, 90, 26);
        // The list starts empty, so the button starts disabled. From here on only updateFile
        // changes that.
        scanButton->setEnabled(false);
    }

    // Keeps every report in order instead of just the latest, so a test can check how many came as
    // well as what the last one said. The scan button follows the same value.
    void updateFile(bool hasEntries) override
    {
        updates.append(hasEntries);
        scanButton->setEnabled(hasEntries);
    }
    void enterDetailViewForScan() override { ++details; }

    // Shared with the panel through setDatas. A test that changes it directly has to call
    // reloadData afterwards, as the height test does.
    QStringList datas;
    SelectFilleViewController *panel = nullptr;
    ImageButton *scanButton = nullptr;
    QList<bool> updates;
    int details = 0;
};

// The mouse crossing into and out of a widget.
void hoverInto(QWidget *widget)
{
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack and a test can check the result on the next line.
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &event);
}

// Entering one widget does not send a leave to another here, so a test that moves the mouse
// between rows has to send both events itself.
void hoverOutOf(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// Turns a list into one string, so a failed comparison prints both lists whole: {"a", "b"} becomes
// "a|b". An empty list gives an empty string.
QString join(const QStringList &list)
{
    return list.join('|');
}

class SelectFilleTest : public ::testing::Test
{
protected:
    // The defaults are cleared first so that no list saved by an earlier test is left, and the
    // folders and notes.txt are created so that drops name real paths. The page is shown last,
    // because isVisible is true only for widgets whose whole parent chain is shown.
    void SetUp() override
    {
        UserDefaults::standard().clear();
        for (const QString name : {"Pictures", "Music", "Movies", "Documents", "Downloads"})
            QDir().mkpath(folder(name));
        QFile file(folder("notes.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        m_page.show();
    }
    // Both hooks outlive a test, and several tests install lambdas that capture their own locals
    // by reference. Resetting them here keeps a later test from calling into variables that are
    // gone.
    void TearDown() override
    {
        OpenPanel::setResponder(nullptr);
        Workspace::setOpener(nullptr);
    }

    static QString folder(const QString &name) { return TestEnvironment::home() + "/" + name; }
    // Opens another UserDefaults on the standard file instead of asking the shared object, so the
    // check is about what was written there.
    static QStringList saved() { return UserDefaults(UserDefaults::standardFilePath()).stringArrayForKey("DuplicateSavePaths"); }

    // Adds through the open panel and waits until the owner has been told. The answer is captured
    // by value, since the responder stays installed after this helper returns.
    void addByPanel(const QStringList &answer)
    {
        OpenPanel::setResponder([answer](const OpenPanelOptions &) { return answer; });
        QTest::mouseClick(button("addButton"), Qt::LeftButton);
        // The list is redrawn and the owner told half a second later.
        const int before = m_page.updates.size();
        // The count is taken after the click, so this waits for a report that arrives later. One
        // sent during the click itself would not be counted and the wait would time out.
        QTRY_VERIFY(m_page.updates.size() > before);
    }

    // Searches the panel's children at any depth by object name and gives null when there is no
    // match.
    ImageButton *button(const char *name) const { return m_page.panel->findChild<ImageButton *>(name); }
    QLabel *label(const char *name) const { return m_page.panel->findChild<QLabel *>(name); }

    ToolPage m_page;
};

// Between one and four entries each row adds 44 to the height: 259 to 347 is two rows, 391 is one
// more. A fifth would make 435, but the height stops at 420, so five and eight entries give the
// same panel. An empty list keeps 239.
TEST_F(SelectFilleTest, HeightFollowsTheEntriesAndStaysCentred)
{
    const struct
    {
        int entries;
        int height;
    } cases[] = {{0, 239}, {1, 259}, {3, 347}, {4, 391}, {5, 420}, {8, 420}};
    for (const auto &c : cases) {
        // The list is filled behind the panel's back, so reloadData has to make it read the
        // entries again before resetFrame sizes it. The folders F0, F1 and so on do not exist on
        // disk, and they count all the same.
        m_page.datas.clear();
        for (int i = 0; i < c.entries; ++i)
            m_page.datas << folder(QString("F%1").arg(i));
        m_page.panel->reloadData();
        m_page.panel->resetFrame();
        EXPECT_EQ(m_page.panel->height(), c.height) << c.entries << " entries";
        // Both halves are whole-number divisions: with the page 480 high, a height of 239 gives
        // 240 - 119 = 121, and 420 gives 30.
        EXPECT_EQ(m_page.panel->y(), m_page.height() / 2 - c.height / 2);
        EXPECT_EQ(m_page.panel->x(), 20);
        EXPECT_EQ(m_page.panel->width(), 600);
        EXPECT_EQ(m_page.panel->wheelScrollEnabled(), c.entries > 2);
    }
}

TEST_F(SelectFilleTest, OneFolderAddedTwiceStaysOneEntry)
{
    EXPECT_TRUE(DropSimulator::drop(m_page.panel->dragView(), {folder("Pictures")}));
    // Dropping a known folder is still accepted, so drop returns true. It is the list that must
    // not grow.
    EXPECT_TRUE(DropSimulator::drop(m_page.panel->dragView(), {folder("Pictures")}));
    // addByPanel waits for a new report, so this also requires the owner to be told when the
    // chosen folder was already listed.
    addByPanel({folder("Pictures")});
    EXPECT_EQ(join(m_page.datas), folder("Pictures"));
    EXPECT_EQ(join(saved()), folder("Pictures"));
    EXPECT_EQ(m_page.updates.last(), true);
    EXPECT_TRUE(m_page.scanButton->isEnabled());

    // A drop of several takes the new ones in order.
    EXPECT_TRUE(DropSimulator::drop(m_page.panel->dragView(), {folder("Music"), folder("Pictures"), folder("Movies")}));
    // Pictures was there before and keeps its place at the front, though it came second in the
    // drop. Music and Movies are appended behind it.
    EXPECT_EQ(join(m_page.datas), join({folder("Pictures"), folder("Music"), folder("Movies")}));
    EXPECT_EQ(m_page.panel->cells().size(), 3);
    EXPECT_EQ(m_page.panel->cells().at(1)->pathText()->toolTip(), folder("Music"));
    // The mark of the first entry belongs to row 0 alone.
    EXPECT_TRUE(m_page.panel->cells().at(0)->firstMark()->isVisible());
    EXPECT_FALSE(m_page.panel->cells().at(1)->firstMark()->isVisible());
}

TEST_F(SelectFilleTest, TheOpenPanelAddsSeveralFoldersStartingAtHome)
{
    OpenPanelOptions asked;
    // The responder runs while the click is being handled, so asked is filled in by the time
    // mouseClick returns. Capturing it by reference is sound only as long as this test body runs.
    OpenPanel::setResponder([&](const OpenPanelOptions &options) {
        asked = options;
        return QStringList{folder("Music"), folder("Movies")};
    });
    QTest::mouseClick(button("addButton"), Qt::LeftButton);
    EXPECT_FALSE(asked.canChooseFiles);
    EXPECT_TRUE(asked.canChooseDirectories);
    EXPECT_TRUE(asked.allowsMultipleSelection);
    EXPECT_EQ(asked.prompt, "Add");
    EXPECT_EQ(asked.directory, TestEnvironment::home());
    // The list already holds both folders right after the click. Only the report to the owner is
    // delayed, and the two folders together cause one report, not two.
    EXPECT_EQ(join(m_page.datas), join({folder("Music"), folder("Movies")}));
    QTRY_COMPARE(m_page.updates.size(), 1);

    // Cancelling changes nothing.
    OpenPanel::setResponder([](const OpenPanelOptions &) { return QStringList(); });
    QTest::mouseClick(button("addButton"), Qt::LeftButton);
    // Past the half second after which an addition reports: none may come.
    QTest::qWait(600);
    EXPECT_EQ(m_page.datas.size(), 2);
    EXPECT_EQ(m_page.updates.size(), 1);

    // The virus scan's page starts at the root and takes files too.
    m_page.panel->setIsVir(true);
    m_page.panel->setSupportFile(true);
    // Answers with an empty list, like a cancel, because only the question matters here. The
    // entries from before stay as they are.
    OpenPanel::setResponder([&](const OpenPanelOptions &options) {
        asked = options;
        return QStringList();
    });
    QTest::mouseClick(button("addButton"), Qt::LeftButton);
    EXPECT_EQ(asked.directory, "/");
    EXPECT_TRUE(asked.canChooseFiles);
}

// Each removal is reported with whether anything is left: true while Movies remains, false after
// the last one. The saved list has to shrink along with the shared one.
TEST_F(SelectFilleTest, RemovingTheLastEntryTellsTheOwnerTheListIsEmpty)
{
    EXPECT_TRUE(DropSimulator::drop(m_page.panel->dragView(), {folder("Music"), folder("Movies")}));
    QTest::mouseClick(m_page.panel->cells().at(0)->removeButton(), Qt::LeftButton);
    EXPECT_EQ(join(m_page.datas), folder("Movies"));
    EXPECT_EQ(m_page.updates.last(), true);
    // Rows move up after a removal, so index 0 now means Movies and cells() is asked again. The
    // count is asserted because at(0) on an empty list would end the program.
    ASSERT_EQ(m_page.panel->cells().size(), 1);
    QTest::mouseClick(m_page.panel->cells().at(0)->removeButton(), Qt::LeftButton);
    EXPECT_TRUE(m_page.datas.isEmpty());
    EXPECT_TRUE(saved().isEmpty());
    EXPECT_EQ(m_page.updates.last(), false);
    EXPECT_FALSE(m_page.scanButton->isEnabled());
}

// Clearing swaps the list for a separate drop area with a fade, and the next accepted drop swaps
// them back. The area can be had from folderVC only in between: it is null again once the list has
// returned.
TEST_F(SelectFilleTest, ClearListShowsTheDropAreaAndAnAddBringsTheListBack)
{
    EXPECT_TRUE(DropSimulator::drop(m_page.panel->dragView(), {folder("Music"), folder("Movies")}));
    QTest::mouseClick(button("selectListButton"), Qt::LeftButton);
    EXPECT_TRUE(m_page.datas.isEmpty());
    EXPECT_TRUE(saved().isEmpty());
    EXPECT_EQ(m_page.updates.last(), false);
    HomeFloderViewController *area = m_page.panel->folderVC();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->folder());
    EXPECT_TRUE(m_page.panel->dragAnimiView()->isVisible());
    // The drop area's own effects sit below the fading one: Qt cannot paint that.
    PainterWarnings painter;
    // Checked in the middle of the fade, when the list and the drop area are both showing, and
    // once more after the list is hidden.
    EXPECT_FALSE(OpacityEffect::hasNestedEffects(m_page.panel));
    // After the fade only the drop area is left, with its effects back on.
    QTRY_VERIFY(m_page.panel->fileSelectView()->isHidden());
    EXPECT_FALSE(OpacityEffect::hasNestedEffects(m_page.panel));
    // One enabled effect is enough. Without this check the test would also pass if the effects
    // were switched off for the fade and never came back.
    bool effectsOn = false;
    for (QWidget *widget : area->findChildren<QWidget *>())
        effectsOn |= widget->graphicsEffect() && widget->graphicsEffect()->isEnabled();
    EXPECT_TRUE(effectsOn);
    painter.expectNone("while the drop area fades in");
    m_page.panel->resetFrame();
    Screenshot::save(&m_page, "SelectFilleViewController-cleared.png", Screenshot::Taken::Now, Screenshot::Texts::NotJudged);

    // A file is not taken by the folder-only drop area.
    EXPECT_FALSE(DropSimulator::drop(area->dragView(), {folder("notes.txt")}));
    EXPECT_TRUE(m_page.datas.isEmpty());

    // The last use of area: after this drop the panel no longer has a drop area to hand out, so
    // the pointer must not be followed any further.
    EXPECT_TRUE(DropSimulator::drop(area->dragView(), {folder("Downloads")}));
    EXPECT_EQ(join(m_page.datas), folder("Downloads"));
    EXPECT_EQ(join(saved()), folder("Downloads"));
    EXPECT_EQ(m_page.updates.last(), true);
    EXPECT_EQ(m_page.panel->folderVC(), nullptr);
    EXPECT_TRUE(m_page.panel->fileSelectView()->isVisible());
    // The list was faded out when it was cleared, so being visible is not enough. Its opacity must
    // be back at full as well.
    EXPECT_DOUBLE_EQ(OpacityEffect::opacity(m_page.panel->fileSelectView()), 1.0);
    EXPECT_TRUE(m_page.panel->dragAnimiView()->isHidden());
}

// The refusal comes as early as the drag's entry, which is why no outline appears, and it applies
// to the drop as a whole: one file among the folders keeps Music out too.
TEST_F(SelectFilleTest, AFolderOnlyPageRefusesAFileDrag)
{
    EXPECT_FALSE(DropSimulator::dragEnter(m_page.panel->dragView(), {folder("notes.txt")}));
    EXPECT_FALSE(m_page.panel->bounceView()->isVisible());
    EXPECT_FALSE(DropSimulator::drop(m_page.panel->dragView(), {folder("Music"), folder("notes.txt")}));
    EXPECT_TRUE(m_page.datas.isEmpty());
    EXPECT_TRUE(m_page.updates.isEmpty());

    // A taken drag shows the outline until it leaves.
    EXPECT_TRUE(DropSimulator::dragEnter(m_page.panel->dragView(), {folder("Music")}));
    EXPECT_TRUE(m_page.panel->bounceView()->isVisible());
    DropSimulator::dragLeave(m_page.panel->dragView());
    EXPECT_FALSE(m_page.panel->bounceView()->isVisible());

    // Allowing files changes the hint text as well as what is accepted, and it takes effect on a
    // panel already in use: the drop of notes.txt refused before now goes through.
    m_page.panel->setSupportFile(true);
    EXPECT_EQ(label("addFileText")->text(), "Please add the file or folder you want to dispose");
    EXPECT_TRUE(DropSimulator::drop(m_page.panel->dragView(), {folder("notes.txt")}));
    EXPECT_EQ(join(m_page.datas), folder("notes.txt"));
}

// Walks the panel through two rounds, startScan, endScan and onRestart, then startScan and endScan
// again. The first finds nothing and the second finds something, because the size passed to
// endScan decides whether the detail button shows.
TEST_F(SelectFilleTest, ScanningAndResultLooks)
{
    EXPECT_TRUE(DropSimulator::drop(m_page.panel->dragView(), {folder("Music"), folder("Movies")}));
    m_page.panel->setSweeper(true);
    m_page.panel->startScan();
    EXPECT_EQ(m_page.panel->mode(), 1);
    EXPECT_FALSE(button("addButton")->isVisible());
    EXPECT_FALSE(button("selectListButton")->isVisible());
    EXPECT_FALSE(label("addFileText")->isVisible());
    EXPECT_TRUE(m_page.panel->pathLabel()->isVisible());
    EXPECT_EQ(label("titleView")->text(), "Scanning...");
    // While scanning, every row is locked against removal and shows its spinner, so the list
    // cannot change under the owner's scan.
    for (SelectFilleCell *cell : m_page.panel->cells()) {
        EXPECT_FALSE(cell->removeButton()->isEnabled());
        EXPECT_TRUE(cell->spinner()->isAnimating());
        EXPECT_TRUE(cell->scanningMark()->isVisible());
    }
    // Nothing can be dropped while the owner scans.
    EXPECT_FALSE(DropSimulator::drop(m_page.panel->dragView(), {folder("Pictures")}));
    // The panel only provides the label. Writing the path being scanned into it is the owner's
    // part, played here by the test.
    m_page.panel->pathLabel()->setText(folder("Music") + "/Albums");
    m_page.panel->resetFrame();
    Screenshot::save(&m_page, "SelectFilleViewController-scanning.png", Screenshot::Taken::Now);

    // A size of 0 is a finished scan without a result: the title returns and hasScan is true, but
    // there is nothing to open, so the detail button and its text stay hidden.
    m_page.panel->endScan(0, "No duplicates found");
    EXPECT_EQ(m_page.panel->mode(), 0);
    EXPECT_EQ(label("titleView")->text(), "Duplicates");
    EXPECT_TRUE(m_page.panel->hasScan());
    EXPECT_FALSE(button("detailButton")->isVisible());
    EXPECT_FALSE(label("detailText")->isVisible());

    m_page.panel->onRestart();
    EXPECT_FALSE(m_page.panel->hasScan());
    m_page.panel->startScan();
    // With a size above 0 the result is shown with one decimal, 1234567 as "1.2 MB", and the
    // message goes into the second label.
    m_page.panel->endScan(1234567, "Duplicates found");
    EXPECT_TRUE(button("detailButton")->isVisible());
    EXPECT_EQ(label("sizeText")->text(), "1.2 MB");
    EXPECT_EQ(label("sizeText2")->text(), "Duplicates found");
    for (SelectFilleCell *cell : m_page.panel->cells()) {
        EXPECT_TRUE(cell->removeButton()->isEnabled());
        EXPECT_FALSE(cell->spinner()->isVisible());
    }
    Screenshot::save(&m_page, "SelectFilleViewController-result.png", Screenshot::Taken::Now);
    QTest::mouseClick(button("detailButton"), Qt::LeftButton);
    EXPECT_EQ(m_page.details, 1);
}

TEST_F(SelectFilleTest, HoverShowsTheRevealButtonWhichRevealsTheEntry)
{
    QString revealed;
    // Takes the place of the desktop's opener and records the path it was asked for. Returning
    // true reports success.
    Workspace::setOpener([&](const QUrl &url) {
        revealed = url.toLocalFile();
        return true;
    });
    EXPECT_TRUE(DropSimulator::drop(m_page.panel->dragView(), {folder("Music"), folder("Movies")}));
    SelectFilleCell *first = m_page.panel->cells().at(0);
    SelectFilleCell *second = m_page.panel->cells().at(1);
    hoverInto(first);
    EXPECT_TRUE(first->revealButton()->isVisible());
    EXPECT_EQ(m_page.panel->currentRow(), 0);
    hoverOutOf(first);
    hoverInto(second);
    EXPECT_FALSE(first->revealButton()->isVisible());
    EXPECT_TRUE(second->revealButton()->isVisible());
    EXPECT_EQ(second->revealButton()->toolTip(), "Show in Finder");

    QTest::mouseClick(second->revealButton(), Qt::LeftButton);
    EXPECT_FALSE(revealed.isEmpty());
    // Deliberately loose: it holds whether the entry itself or a folder around it is opened, as
    // long as the path lies under the test's home.
    EXPECT_TRUE(revealed.startsWith(TestEnvironment::home()));
    // The click hides the button although no leave event has been sent yet, and currentRow falls
    // back to -1 only after the leave below.
    EXPECT_FALSE(second->revealButton()->isVisible());

    hoverOutOf(second);
    EXPECT_EQ(m_page.panel->currentRow(), -1);

    // Rows do not answer the mouse while the owner scans.
    m_page.panel->startScan();
    hoverInto(m_page.panel->cells().at(0));
    EXPECT_FALSE(m_page.panel->cells().at(0)->revealButton()->isVisible());
    EXPECT_EQ(m_page.panel->currentRow(), -1);
}

// Unlike Clear List, which reports false to the owner, this empties the shared and the saved list
// silently. The count is taken after the drop so that the drop's own report does not blur the
// comparison.
TEST_F(SelectFilleTest, CleanAllDataEmptiesTheSavedListWithoutTellingTheOwner)
{
    EXPECT_TRUE(DropSimulator::drop(m_page.panel->dragView(), {folder("Music")}));
    const int updates = m_page.updates.size();
    m_page.panel->cleanAllData();
    EXPECT_TRUE(m_page.datas.isEmpty());
    EXPECT_TRUE(saved().isEmpty());
    EXPECT_EQ(m_page.updates.size(), updates);
}

TEST_F(SelectFilleTest, APageWithoutAKeyKeepsNothing)
{
    // With a null key the list still works in memory. The check on allKeys covers the whole
    // defaults file, so it relies on SetUp having cleared it and would also notice an entry under
    // another key.
    m_page.panel->setSaveKey(QString());
    EXPECT_TRUE(DropSimulator::drop(m_page.panel->dragView(), {folder("Music")}));
    EXPECT_EQ(m_page.datas.size(), 1);
    EXPECT_TRUE(UserDefaults(UserDefaults::standardFilePath()).allKeys().isEmpty());
}

TEST_F(SelectFilleTest, ScreenshotWithEntries)
{
    EXPECT_TRUE(DropSimulator::drop(m_page.panel->dragView(), {folder("Pictures"), folder("Music"), folder("Documents")}));
    m_page.panel->resetFrame();
    hoverInto(m_page.panel->cells().at(1));
    EXPECT_TRUE(Screenshot::save(&m_page, "SelectFilleViewController-entries.png", Screenshot::Taken::Now));
}

} // namespace

// Every text of the panel, with a list and after Clear List ("Add or Drop
// Folder" and the ring), reads on the page the panel lies on, light or dark.
TEST_F(SelectFilleTest, TheTextsReadOnADarkPageAndOnALightOne)
{
    TextContrast::LightDesktop desktop;
    const struct
    {
        const char *name;
        QColor page;
        bool dark;
    } cases[] = {{"dark", QColor(53, 53, 59), true}, {"light", QColor(246, 246, 248), false}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        // The page's colour and the panel's idea of it are set separately, so both have to change
        // together or the contrast would be judged for the wrong page.
        m_page.setPalette(QPalette(entry.page));
        m_page.panel->setDarkPage(entry.dark);
        // The second round does not start empty: the drop of Movies that ends the first round
        // brought the list back, so Music becomes its second row. Clearing then empties both.
        EXPECT_TRUE(DropSimulator::drop(m_page.panel->dragView(), {folder("Music")}));
        TextContrast::expectReadable(&m_page, m_page.panel, QStringLiteral("with a list, ") + entry.name);
        QTest::mouseClick(button("selectListButton"), Qt::LeftButton);
        ASSERT_NE(m_page.panel->folderVC(), nullptr);
        QTRY_VERIFY(m_page.panel->fileSelectView()->isHidden());
        // The empty list's SCAN is a disabled pill, faint on purpose: the
        // panel's own texts are judged just below.
        Screenshot::save(&m_page, QStringLiteral("SelectFilleViewController-cleared-") + entry.name + ".png", Screenshot::Taken::Now,
            Screenshot::Texts::NotJudged);
        TextContrast::expectReadable(&m_page, m_page.panel, QStringLiteral("cleared, ") + entry.name);
        // The ring and its text lie whole in the drop area, above the band.
        HomeFloderViewController *area = m_page.panel->folderVC();
        m_page.panel->resetFrame();
        QTest::qWait(30);
        EXPECT_TRUE(area->dragView()->rect().contains(area->dragView()->childrenRect()));
        const QRect dropArea(area->mapTo(m_page.panel, QPoint(0, 0)), area->size());
        EXPECT_TRUE(m_page.panel->rect().contains(dropArea));
        // QRect::bottom is top plus height minus 1, the last row of pixels inside the area, and
        // that row is compared with the top of the scan view.
        EXPECT_LE(dropArea.bottom(), m_page.panel->scanView()->y());
        EXPECT_TRUE(DropSimulator::drop(m_page.panel->folderVC()->dragView(), {folder("Movies")}));
    }
}

// The list's buttons keep room on either side of their titles inside their
// frames in every language: "リストを消去" once touched both edges.
TEST_F(SelectFilleTest, TheListButtonsKeepRoomAroundTheirTitlesInEveryLanguage)
{
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        // Each language's page starts from no saved list.
        UserDefaults::standard().clear();
        // Set before the page is built, because m_page was already made under the earlier setting.
        // That is why each language gets a ToolPage of its own.
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
        ToolPage page;
        page.show();
        ASSERT_TRUE(DropSimulator::drop(page.panel->dragView(), {folder("Music")}));
        for (const char *name : {"addButton", "selectListButton"}) {
            const ImageButton *button = page.panel->findChild<ImageButton *>(name);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isVisible()) << name;
            // The visible frame is the narrower of image and button. The image's size is taken in
            // device-independent units, so 180 pixels at a ratio of 2 count as 90.
            const int frame = qMin(qRound(button->image().deviceIndependentSize().width()), button->width());
            const int title = button->fontMetrics().horizontalAdvance(button->text());
            // Eight on each side: in a frame of 90, a title 74 wide just passes and one of 75
            // fails.
            EXPECT_GE(frame - title, 2 * 8) << name << " \"" << button->text().toStdString() << "\" is " << title << " wide in a frame of "
                                            << frame;
        }
        TextFit::expectFits(&page, QStringLiteral("the list's buttons, %1").arg(QString::fromLatin1(code)));
        Screenshot::save(
            &page, QStringLiteral("SelectFilleViewController-buttons-%1.png").arg(QString::fromLatin1(code)), Screenshot::Taken::Now);
    }
}

// More folders than the list shows: its scroller is the list's own knob,
// standing out from the list's frame, with no track of the desktop's.
TEST_F(SelectFilleTest, TheScrollerOfALongListIsAKnobOnTheListsFrame)
{
    m_page.setPalette(QPalette(QColor(53, 53, 59)));
    // Five entries are where the panel's height stops growing, so the list no longer fits and has
    // to scroll.
    for (const QString name : {"Pictures", "Music", "Movies", "Documents", "Downloads"})
        EXPECT_TRUE(DropSimulator::drop(m_page.panel->dragView(), {folder(name)}));
    m_page.panel->resetFrame();
    QScrollBar *scroller = m_page.panel->findChild<QScrollArea *>("scrollView")->verticalScrollBar();
    QTRY_VERIFY(scroller->isVisible());
    QTest::qWait(30);
    const QImage shot = m_page.grab().toImage();
    Screenshot::save(&m_page, "SelectFilleViewController-long-list.png", Screenshot::Taken::Now);
    // The scroller's rectangle is moved into the page's coordinates, because the shot is of the
    // whole page and is read by pixel below.
    const QRect place(scroller->mapTo(&m_page, QPoint(0, 0)), scroller->size());
    // Beside the knob the frame's white shows through.
    EXPECT_EQ(QColor(shot.pixel(place.center().x(), place.bottom() - 1)), QColor(Qt::white));
    EXPECT_GE(TextContrast::ratio(shot, place), 3.0);
}
