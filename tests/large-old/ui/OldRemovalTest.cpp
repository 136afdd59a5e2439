#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>
#include <sys/xattr.h>

#include "OldScreenFixture.h"
#include "large-old/LargeOldFixture.h"
#include "large-old/OldFileScan.h"
#include "large-old/ui/OldCleanViewController.h"
#include "large-old/ui/OldDetailFileViewController.h"
#include "large-old/ui/OldDetailViewController.h"
#include "large-old/ui/OldFileCell.h"
#include "large-old/ui/OldViewController.h"
#include "platform/FileRemover.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "shell/ToolCatalog.h"
#include "support/HeldQueue.h"
#include "support/PainterWarnings.h"
#include "support/ScopedMount.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

using LargeOldFixture::exists;

namespace {

// A label's text without its markup.
QString plain(const QLabel *label)
{
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}

} // namespace

namespace {

constexpr qint64 mb = 1000 * 1000;

// Leaves one path where it is, as a file the user may not remove would stay.
class RefusingRemover : public FileRemover
{
public:
    explicit RefusingRemover(QString refused)
        : m_refused(std::move(refused))
    { }
    bool removeItem(const QString &path) override { return path != m_refused && FileRemover::removeItem(path); }
    bool moveToTrash(const QString &path, QString *trashed) override
    {
        return path != m_refused && FileRemover::moveToTrash(path, trashed);
    }

private:
    QString m_refused;
};

} // namespace

using OldRemovalTest = OldScreenTest;

TEST_F(OldRemovalTest, AFileThatStaysIsMarkedAndOnlyWhatLeftTheDiskIsReported)
{
    RefusingRemover refusing(home(QStringLiteral("Downloads/a-report.pdf")));
    FileRemover::setInstance(&refusing);
    UserDefaults::standard().setBool(QStringLiteral("OldWarningHidden"), true);
    launch();
    scan();
    openResults();
    check(QStringLiteral("a-report.pdf"));
    check(QStringLiteral("c-backup.zip"));
    removeChecked();
    EXPECT_TRUE(alerts.isEmpty()) << "the hidden warning asks nothing";
    EXPECT_TRUE(exists(home(QStringLiteral("Downloads/a-report.pdf"))));
    EXPECT_FALSE(exists(home(QStringLiteral("Downloads/c-backup.zip"))));
    ASSERT_TRUE(screen()->cleanResult());
    EXPECT_EQ(screen()->cleanResult()->totleSize(), 8 * mb);
    EXPECT_EQ(screen()->cleanResult()->cannotRemovePaths(), QStringList{home(QStringLiteral("Downloads/a-report.pdf"))});
    ASSERT_EQ(cleanFinished.size(), 1);
    EXPECT_EQ(cleanFinished.first().toMap().value(QStringLiteral("result")).toLongLong(), 8 * mb);
    EXPECT_TRUE(plain(screen()->completeSizeText()).contains(CommonFunction::getSizeString(8 * mb)));
    // The failed line of the log.
    int failed = 0;
    for (const CleanDataPtr &line : OldFileScan::shareOldFileScan()->oldCleanData())
        failed += line->failed() ? 1 : 0;
    EXPECT_EQ(failed, 1);

    // The panel's line of the file that stayed carries the mark.
    OldCleanViewController *panel = screen()->cleanProgressVC();
    ASSERT_EQ(panel->datas().size(), 2);
    ASSERT_EQ(panel->cannotRemoveMarks().size(), 2);
    EXPECT_TRUE(panel->datas().at(0)->path().endsWith(QStringLiteral("a-report.pdf")));
    EXPECT_TRUE(panel->cannotRemoveMarks().at(0)->isVisible());
    EXPECT_FALSE(panel->cannotRemoveMarks().at(1)->isVisible());
    // Left by hand: the file that stayed and the one never checked.
    EXPECT_TRUE(plain(panel->manuSizeText()).contains(CommonFunction::getSizeString(80 * mb)));
    saveScreenshot(QStringLiteral("old-done-cannot-remove-en.png"));

    // Back on the results, the file that stayed is no longer offered.
    click(screen()->view()->findChild<QWidget *>(QStringLiteral("oldBackToResultsButton")));
    ASSERT_EQ(screen()->page(), OldViewController::ResultsFace);
    screen()->detailVC()->setGrouping(true);
    EXPECT_EQ(screen()->detailVC()->filePane()->shownNames(), QStringList{QStringLiteral("b-movie.mp4")});
}

namespace {

class OldDonePanelLanguageTest : public OldScreenTest, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

// A clean of part of the result: the done panel's "by manual" figure is
// what the result still holds, the files left unchecked included.
TEST_P(OldDonePanelLanguageTest, TheManualFigureIsWhatTheResultStillHoldsCheckedOrNot)
{
    const QString language = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", language);
    UserDefaults::standard().setBool(QStringLiteral("OldWarningHidden"), true);
    launch();
    delegate->window()->resize(delegate->window()->minimumSize());
    scan();
    openResults();
    check(QStringLiteral("c-backup.zip"));
    removeChecked();
    EXPECT_FALSE(exists(home(QStringLiteral("Downloads/c-backup.zip"))));
    const qint64 remaining = OldFileScan::shareOldFileScan()->allSize();
    EXPECT_EQ(remaining, 80 * mb) << "a-report.pdf and b-movie.mp4 stay listed";
    const QString figure
        = StringAddition::stringWithFormat(LanguageSetting::localizedString("There are %@ junk files needs to deeply clean by manual"),
            {CommonFunction::getSizeString(remaining)});
    OldCleanViewController *panel = screen()->cleanProgressVC();
    EXPECT_EQ(plain(panel->manuSizeText()), figure);
    settle(screen()->view());
    TextFit::expectFits(delegate->window(), "large and old done panel, " + language);
    saveScreenshot("old-done-unchecked-left-" + language + ".png");
}

// A Trash on a disk that keeps no user attributes: the line of the file that
// lost its tag says so in the page's language, the attribute's name as it is.
TEST_P(OldDonePanelLanguageTest, WhatTheOtherDiskDidNotKeepIsSaidInThePagesLanguage)
{
    const QString language = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", language);
    UserDefaults::standard().setBool(QStringLiteral("OldWarningHidden"), true);
    const ScopedMount trash(ScopedMount::Kind::Ramfs, FileRemover::trashPath());
    if (!trash.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    ASSERT_EQ(::setxattr(QFile::encodeName(home(QStringLiteral("Downloads/a-report.pdf"))).constData(), "user.tag", "blue", 4, 0), 0);
    launch();
    delegate->window()->resize(delegate->window()->minimumSize());
    scan();
    openResults();
    check(QStringLiteral("a-report.pdf"));
    removeChecked();
    EXPECT_FALSE(exists(home(QStringLiteral("Downloads/a-report.pdf"))));
    OldCleanViewController *panel = screen()->cleanProgressVC();
    ASSERT_EQ(panel->cannotRemoveReasons().size(), 1);
    QLabel *line = panel->cannotRemoveReasons().first();
    ASSERT_TRUE(line->isVisible());
    const QString said = line->toolTip().isEmpty() ? line->text() : line->toolTip();
    const QString lead = LanguageSetting::localizedString("the other disk did not keep %@").section(QStringLiteral("%@"), 0, 0);
    EXPECT_TRUE(said.startsWith(lead + QStringLiteral("user.tag"))) << said.toStdString();
    if (language != "en") {
        EXPECT_FALSE(said.contains(QStringLiteral("did not keep"))) << said.toStdString();
    }
    settle(screen()->view());
    TextFit::expectFits(delegate->window(), "large and old done panel, attributes not kept, " + language);
    saveScreenshot("old-done-not-kept-" + language + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, OldDonePanelLanguageTest, ::testing::Values("en", "ja", "zh-Hans"), [](const ::testing::TestParamInfo<const char *> &info) {
        return std::string(info.param) == "zh-Hans" ? std::string("zh") : std::string(info.param);
    });

TEST_F(OldRemovalTest, StopDuringARemovalReportsWhatReallyWent)
{
    GatedRemover gated;
    FileRemover::setInstance(&gated);
    UserDefaults::standard().setBool(QStringLiteral("OldWarningHidden"), true);
    launch();
    scan();
    openResults();
    check(QStringLiteral("a-report.pdf"));
    check(QStringLiteral("b-movie.mp4"));
    PainterWarnings painter;
    click(screen()->removeButton());
    ASSERT_TRUE(waitFor([&gated] { return gated.calls.load() == 1; }));
    OldCleanViewController *panel = screen()->cleanProgressVC();
    EXPECT_TRUE(panel->isCleaning());
    ASSERT_EQ(panel->marks().size(), 2) << "a line per checked file";
    EXPECT_TRUE(panel->marks().first()->isAnimating());
    saveScreenshot(QStringLiteral("old-cleaning-en.png"));
    TextFit::expectFits(delegate->window(), QStringLiteral("large and old cleaning panel, en"));

    click(screen()->cleanStopButton());
    // The log ends at its next look; the panel waits for the worker. Time
    // for a wrong end to show, which must not.
    QTest::qWait(600);
    EXPECT_EQ(screen()->page(), OldViewController::CleaningFace);
    EXPECT_TRUE(screen()->isDoing());
    EXPECT_TRUE(cleanFinished.isEmpty());
    gated.released = true;
    ASSERT_TRUE(waitFor([this] { return screen()->page() == OldViewController::DoneFace && !screen()->isDoing(); }));

    // The oldest file went first; the stop kept the other.
    EXPECT_FALSE(exists(home(QStringLiteral("Downloads/a-report.pdf"))));
    EXPECT_TRUE(exists(home(QStringLiteral("Downloads/b-movie.mp4"))));
    ASSERT_TRUE(screen()->cleanResult());
    EXPECT_EQ(screen()->cleanResult()->totleSize(), 20 * mb);
    ASSERT_EQ(cleanFinished.size(), 1);
    EXPECT_EQ(cleanFinished.first().toMap().value(QStringLiteral("result")).toLongLong(), 20 * mb);
    EXPECT_TRUE(plain(screen()->completeSizeText()).contains(CommonFunction::getSizeString(20 * mb)));
    EXPECT_FALSE(panel->isCleaning());
    EXPECT_FALSE(panel->marks().first()->isAnimating());
    // What is left: the checked file the Stop came before and the unchecked one.
    EXPECT_TRUE(plain(panel->manuSizeText()).contains(CommonFunction::getSizeString(68 * mb)));
    painter.expectNone("stopping a removal");
}

TEST_F(OldRemovalTest, AStopBeforeTheWorkerRunsRemovesNothingAndThePageSaysStopped)
{
    UserDefaults::standard().setBool(QStringLiteral("OldWarningHidden"), true);
    launch();
    scan();
    openResults();
    check(QStringLiteral("a-report.pdf"));
    check(QStringLiteral("b-movie.mp4"));
    PainterWarnings painter;
    auto held = std::make_unique<HeldQueue>();
    ASSERT_TRUE(held->held());
    click(screen()->removeButton());
    click(screen()->cleanStopButton());
    held.reset();
    ASSERT_TRUE(waitFor([this] { return screen()->page() == OldViewController::DoneFace && !screen()->isDoing(); }));
    EXPECT_TRUE(exists(home(QStringLiteral("Downloads/a-report.pdf"))));
    EXPECT_TRUE(exists(home(QStringLiteral("Downloads/b-movie.mp4"))));
    ASSERT_TRUE(screen()->cleanResult());
    EXPECT_EQ(screen()->cleanResult()->totleSize(), 0);
    EXPECT_EQ(plain(screen()->cleanProgressVC()->titleText()), QStringLiteral("Clean Stopped"));
    // Neither line of the log reads as cleaned.
    for (const CleanDataPtr &line : OldFileScan::shareOldFileScan()->oldCleanData())
        EXPECT_TRUE(line->failed()) << line->path().toStdString();
    saveScreenshot(QStringLiteral("old-clean-stopped-en.png"));
    painter.expectNone("stopping a removal before it began");
}

TEST_F(OldRemovalTest, FiveCheckedFilesFitTheCleaningListAndThePanelServesTheNextRemoval)
{
    for (int i = 0; i < 3; ++i)
        LargeOldFixture::file(QStringLiteral("Downloads/extra-%1.iso").arg(i), 6 * mb, 50);
    UserDefaults::standard().setBool(QStringLiteral("OldWarningHidden"), true);
    launch();
    scan();
    openResults();
    screen()->detailVC()->setGrouping(true);
    OldDetailFileViewController *pane = screen()->detailVC()->filePane();
    ASSERT_EQ(pane->shownNames().size(), 6);
    for (int row = 0; row < 5; ++row)
        clickBox(pane, row);
    removeChecked();
    EXPECT_FALSE(screen()->cleanProgressVC()->scrollView()->enable()) << "five lines fit";
    click(screen()->view()->findChild<QWidget *>(QStringLiteral("oldBackToResultsButton")));
    screen()->detailVC()->setGrouping(true);
    ASSERT_EQ(pane->shownNames().size(), 1);
    clickBox(pane, 0);
    removeChecked();
    EXPECT_EQ(screen()->cleanProgressVC()->datas().size(), 1);
    EXPECT_EQ(cleanFinished.size(), 2);
}

TEST_F(OldRemovalTest, SixCheckedFilesMakeTheCleaningListScroll)
{
    for (int i = 0; i < 3; ++i)
        LargeOldFixture::file(QStringLiteral("Downloads/extra-%1.iso").arg(i), 6 * mb, 50);
    UserDefaults::standard().setBool(QStringLiteral("OldWarningHidden"), true);
    launch();
    scan();
    openResults();
    screen()->detailVC()->setGrouping(true);
    click(screen()->detailVC()->rowBox(0));
    removeChecked();
    EXPECT_EQ(screen()->cleanProgressVC()->datas().size(), 6);
    EXPECT_TRUE(screen()->cleanProgressVC()->scrollView()->enable());
}

TEST_F(OldRemovalTest, MemoryBeingFreedRefusesScanAndRemovalAndTheScreenCanBeLeft)
{
    launch();
    ToolBaseViewController *memory = delegate->memoryVC();
    ASSERT_NE(memory, nullptr);
    memory->setIsDoing(true);
    click(screen()->scanButton());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().informativeText, QStringLiteral("Memeory is freeing, do other task will become every slow"));
    EXPECT_FALSE(screen()->isDoing());
    EXPECT_TRUE(scanFinishedFor.isEmpty());
    memory->setIsDoing(false);

    scan();
    openResults();
    check(QStringLiteral("a-report.pdf"));
    UserDefaults::standard().setBool(QStringLiteral("OldWarningHidden"), true);
    memory->setIsDoing(true);
    click(screen()->removeButton());
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_FALSE(screen()->isDoing());
    EXPECT_FALSE(delegate->isDoingWork());
    EXPECT_TRUE(exists(home(QStringLiteral("Downloads/a-report.pdf"))));
    EXPECT_TRUE(cleanFinished.isEmpty());
    // Still on the results page, and BACK leads out.
    EXPECT_EQ(screen()->page(), OldViewController::ResultsFace);
    click(screen()->backButton());
    EXPECT_EQ(screen()->page(), OldViewController::StartFace);
    memory->setIsDoing(false);
}
