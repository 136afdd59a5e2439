#include "photos/ui/SweepRowList.h"
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "PhotoBrowserFixture.h"
#include "photos/PhotoFixture.h"
#include "photos/SweepCommonFunction.h"
#include "photos/ui/ImageBrowserView.h"
#include "photos/ui/InfoWC.h"
#include "photos/ui/SweepImageShowVC.h"
#include "platform/FileRemover.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "support/LeftPrivateNames.h"
#include "support/LockedFolder.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/Settle.h"
#include "support/StepTrigger.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TextFit.h"
#include "support/ToolScreenTest.h"

using namespace PhotoFixture;

namespace {

// Leaves the given paths in place.
class PhotoActionsRefusingRemover : public FileRemover
{
public:
    explicit PhotoActionsRefusingRemover(const QStringList &refused)
        : m_refused(refused)
    { }
    bool removeItem(const QString &path) override { return !m_refused.contains(path) && FileRemover::removeItem(path); }
    bool moveToTrash(const QString &path, QString *trashed) override
    {
        return !m_refused.contains(path) && FileRemover::moveToTrash(path, trashed);
    }

private:
    QStringList m_refused;
};

QString photoActionsPlain(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().replace(QChar(0xA0), QLatin1Char(' '));
}

int trashCount()
{
    return int(QDir(FileRemover::trashPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size());
}

} // namespace

// The photo menu acts on the selected tile: a move into a folder holding the
// name picks "name 1.ext", a copy never overwrites, and a move into a folder
// gone by then leaves the record as it was.
TEST_F(PhotoBrowserTest, MoveAndCopyFromThePhotoMenu)
{
    scanGroups({2});
    openBrowser();
    QList<OpenPanelOptions> asked;
    QString answer;
    OpenPanel::setResponder([&](const OpenPanelOptions &options) {
        asked << options;
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    });
    // Nothing selected: nothing happens.
    browser->onMove();
    EXPECT_TRUE(asked.isEmpty());

    clickGrid(tileCentre(0));
    const CustomerImagePtr moved = browser->showImage().at(0);
    const QString original = moved->path();
    const QString target = path("target");
    QDir().mkpath(target);
    TestFiles::write(target + "/g0.jpg", "taken");
    answer = target;
    browser->onMove();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(asked[0].canChooseFiles);
    EXPECT_TRUE(asked[0].canChooseDirectories);
    EXPECT_FALSE(asked[0].allowsMultipleSelection);
    EXPECT_EQ(asked[0].message, "Select the target folder to move the photo to");
    EXPECT_EQ(asked[0].prompt, "Move to here");
    EXPECT_EQ(asked[0].directory, TestEnvironment::home());
    EXPECT_EQ(moved->path(), target + "/g0 1.jpg");
    EXPECT_EQ(moved->name(), "g0 1.jpg");
    EXPECT_TRUE(QFileInfo::exists(target + "/g0 1.jpg"));
    EXPECT_FALSE(QFileInfo::exists(original));
    EXPECT_EQ(TestFiles::read(target + "/g0.jpg"), "taken");

    // A copy onto an existing name leaves that file and takes the next free name.
    clickGrid(tileCentre(1));
    const CustomerImagePtr copied = browser->showImage().at(1);
    const QByteArray before = TestFiles::read(copied->path());
    TestFiles::write(target + "/" + copied->name(), "other");
    browser->onCopy();
    // The panel is titled for a copy, not for a move.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].message, "Select the target folder to copy the photo to");
    EXPECT_EQ(asked[1].prompt, "Copy to here");
    EXPECT_EQ(TestFiles::read(target + "/" + copied->name()), "other");
    EXPECT_EQ(TestFiles::read(copied->path()), before);
    const QString stem = QFileInfo(copied->name()).completeBaseName();
    EXPECT_EQ(TestFiles::read(target + "/" + stem + " 1.jpg"), before);
    // Into a free folder the copy is made and the record stays.
    const QString free = path("free");
    QDir().mkpath(free);
    answer = free;
    const QString copiedFrom = copied->path();
    browser->onCopy();
    EXPECT_EQ(TestFiles::read(free + "/" + copied->name()), before);
    EXPECT_EQ(copied->path(), copiedFrom);

    // The chosen folder is gone by the time of the move.
    answer = path("gone");
    browser->onMove();
    EXPECT_EQ(copied->path(), copiedFrom);
    EXPECT_TRUE(QFileInfo::exists(copiedFrom));
}

// "Move to..." onto another file system (a tmpfs): the photo is copied under
// a free name and the original removed; when the photo changes during the
// move, the copy goes again, the record stays and a sheet says so.
TEST_F(PhotoBrowserTest, AMoveAcrossFileSystemsCopiesThenRemovesOrSaysWhyNot)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/moravel-move-XXXXXX"));
    struct stat home = {};
    struct stat there = {};
    if (!other.isValid() || ::stat(QFile::encodeName(TestEnvironment::home()).constData(), &home) != 0
        || ::stat(QFile::encodeName(other.path()).constData(), &there) != 0 || home.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system to move to";
    scanGroups({3});
    openBrowser();
    QStringList sheets;
    AlertPanel::setResponder([&sheets](const AlertRequest &request) {
        sheets << request.messageText;
        return AlertResult{0, false};
    });
    OpenPanel::setResponder([&other](const OpenPanelOptions &) { return QStringList{other.path()}; });

    clickGrid(tileCentre(0));
    const CustomerImagePtr moved = browser->showImage().at(0);
    const QString original = moved->path();
    const QByteArray bytes = TestFiles::read(original);
    TestFiles::write(other.path() + "/g0.jpg", "taken");
    browser->onMove();
    process(20);
    EXPECT_TRUE(sheets.isEmpty());
    EXPECT_EQ(moved->path(), other.path() + "/g0 1.jpg");
    EXPECT_EQ(moved->name(), "g0 1.jpg");
    EXPECT_EQ(TestFiles::read(moved->path()), bytes);
    EXPECT_FALSE(QFileInfo::exists(original));
    EXPECT_EQ(TestFiles::read(other.path() + "/g0.jpg"), "taken");

    clickGrid(tileCentre(1));
    const CustomerImagePtr kept = browser->showImage().at(1);
    const QString keptPath = kept->path();
    {
        // Written to once it is copied: the copy goes again, the photo stays.
        const StepTrigger trigger(RemovalStep::Step::Copied, 1, [&keptPath] {
            for (const QString &hidden : LeftPrivateNames::under(QFileInfo(keptPath).path()))
                TestFiles::write(hidden, "edited while it was moved");
        });
        browser->onMove();
        process(20);
    }
    EXPECT_EQ(kept->path(), keptPath);
    EXPECT_EQ(TestFiles::read(keptPath), "edited while it was moved");
    EXPECT_FALSE(QFileInfo::exists(other.path() + "/" + kept->name()));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0], "The photo could not be moved");
    AlertPanel::setResponder(nullptr);
}

// A copy or a move into a folder that cannot be written leaves everything as
// it was and says so in a sheet, with the reason, in the interface language.
TEST_F(PhotoBrowserTest, ACopyOrMoveIntoALockedFolderShowsWhyInASheet)
{
    scanGroups({2});
    openBrowser();
    const QString locked = path("locked");
    QDir().mkpath(locked);
    LockedFolder lock(locked);
    if (!lock.locked())
        GTEST_SKIP() << "this file system cannot keep a folder from being changed";
    OpenPanel::setResponder([&locked](const OpenPanelOptions &) { return QStringList{locked}; });
    clickGrid(tileCentre(0));
    const CustomerImagePtr photo = browser->showImage().at(0);
    const QString where = photo->path();
    const QByteArray bytes = TestFiles::read(where);
    const struct
    {
        const char *code;
        const char *copyTitle;
        const char *moveTitle;
        const char *reason;
    } languages[] = {
        {"en", "The photo could not be copied", "The photo could not be moved", "permission was denied"},
        {"ja", "写真をコピーできませんでした", "写真を移動できませんでした", "アクセス権がありません"},
        {"zh-Hans", "无法拷贝照片", "无法移动照片", "权限不足"},
    };
    PainterWarnings painter;
    for (const auto &language : languages) {
        const QString code = QString::fromLatin1(language.code);
        SCOPED_TRACE(language.code);
        UserDefaults::standard().setValue("LanguageSetting", code);
        for (const bool copy : {true, false}) {
            copy ? browser->onCopy() : browser->onMove();
            QMessageBox *box = ToolScreenTest::shownAlert();
            ASSERT_NE(box, nullptr) << "no sheet after the failed " << (copy ? "copy" : "move");
            ASSERT_TRUE(Settle::untilStill(box));
            EXPECT_EQ(box->text(), QString::fromUtf8(copy ? language.copyTitle : language.moveTitle));
            EXPECT_EQ(box->informativeText(), QStringLiteral("%1 → %2\n%3").arg(photo->name(), locked, QString::fromUtf8(language.reason)));
            TextFit::expectFits(box, "photo " + QString(copy ? "copy" : "move") + " failed, " + code);
            Screenshot::save(box, QStringLiteral("photo-") + (copy ? "copy" : "move") + "-failed-" + code + ".png", Screenshot::Taken::Now);
            ToolScreenTest::click(box->buttons().value(0));
            ASSERT_TRUE(ToolScreenTest::waitFor([box] { return !box->isVisible(); }, 3000));
            EXPECT_EQ(photo->path(), where);
            EXPECT_EQ(TestFiles::read(where), bytes);
            EXPECT_TRUE(QDir(locked).isEmpty());
        }
    }
    painter.expectNone("photo copy and move sheets");
}

// Remove takes one photo out at once, but never a group's last one.
TEST_F(PhotoBrowserTest, RemoveFromTheMenuKeepsTheLastPhoto)
{
    scanGroups({3, 2});
    openBrowser();
    clickGrid(tileCentre(1));
    const CustomerImagePtr gone = browser->showImage().at(1);
    emit browser->photoMenu()->aboutToShow();
    EXPECT_TRUE(browser->removeAction()->isEnabled());
    browser->onRemove();
    EXPECT_FALSE(QFileInfo::exists(gone->path()));
    EXPECT_EQ(browser->showImage().size(), 4);
    EXPECT_FALSE(browser->showImage().contains(gone));
    EXPECT_EQ(trashCount(), 1);

    // Group 0 has two photos left; take one, then the last is not offered.
    browser->grid()->setSelectionIndexes({0});
    browser->onRemove();
    EXPECT_EQ(browser->showGroup().at(0)->count(), 1);
    browser->grid()->setSelectionIndexes({0});
    emit browser->photoMenu()->aboutToShow();
    EXPECT_FALSE(browser->removeAction()->isEnabled());
    const QString last = browser->showImage().at(0)->path();
    browser->onRemove();
    EXPECT_TRUE(QFileInfo::exists(last));
    EXPECT_EQ(browser->showGroup().size(), 2);

    // A photo edited since the scan stays, listed, and a sheet says why.
    browser->selectGroupRow(1);
    process(20);
    browser->grid()->setSelectionIndexes({1});
    const CustomerImagePtr edited = browser->actedPhoto();
    ASSERT_TRUE(edited);
    TestFiles::write(edited->path(), "edited after the scan");
    browser->onRemove();
    QMessageBox *box = ToolScreenTest::shownAlert();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "The photo could not be removed");
    EXPECT_EQ(box->informativeText(), edited->name() + "\nit was changed after the scan");
    EXPECT_TRUE(QFileInfo::exists(edited->path()));
    EXPECT_TRUE(browser->showImage().contains(edited));
    ToolScreenTest::click(box->buttons().value(0));
}

// The in-browser clean: singular and plural texts, sizes of what left the
// disk, a kept photo stays checked, and a fully checked group keeps its first.
TEST_F(PhotoBrowserTest, CleanCountsWhatLeftTheDisk)
{
    scanGroups({2, 3, 3});
    openBrowser();
    // One photo.
    const CustomerImagePtr one = browser->showGroup().at(0)->images().at(1);
    one->setIsCheck(true);
    const qint64 oneSize = QFileInfo(one->path()).size();
    browser->onClean();
    EXPECT_TRUE(browser->completionSheet()->isVisible());
    EXPECT_EQ(browser->reportCountText()->text(), "1 photo was removed");
    EXPECT_FALSE(browser->reportStayedText()->isVisible());
    EXPECT_EQ(photoActionsPlain(browser->reportSizeText()->text()), SweepCommonFunction::sizeToString(oneSize));
    EXPECT_FALSE(QFileInfo::exists(one->path()));
    browser->onContinue();
    EXPECT_FALSE(browser->completionSheet()->isVisible());

    // The first group, left with one photo, is gone. Group 1 fully checked
    // keeps its first photo; in group 2 a refused photo stays checked and is
    // not counted.
    ASSERT_EQ(engine()->imageArrays().size(), 2);
    const CustomerImageList second = engine()->imageArrays().at(0)->images();
    const CustomerImageList third = engine()->imageArrays().at(1)->images();
    for (const CustomerImagePtr &p : second)
        p->setIsCheck(true);
    third[1]->setIsCheck(true);
    third[2]->setIsCheck(true);
    PhotoActionsRefusingRemover refusing({third[2]->path()});
    FileRemover::setInstance(&refusing);
    browser->onClean();
    EXPECT_EQ(browser->reportCountText()->text(), "3 photos were removed");
    EXPECT_TRUE(browser->reportStayedText()->isVisible());
    EXPECT_EQ(browser->reportStayedText()->text(), "Not removed\n" + third[2]->name() + ": it could not be moved to the Trash");
    EXPECT_TRUE(QFileInfo::exists(second[0]->path()));
    EXPECT_FALSE(second[0]->isCheck());
    EXPECT_FALSE(QFileInfo::exists(second[1]->path()));
    EXPECT_FALSE(QFileInfo::exists(third[1]->path()));
    EXPECT_TRUE(QFileInfo::exists(third[2]->path()));
    EXPECT_TRUE(third[2]->isCheck());
    EXPECT_TRUE(browser->showImage().contains(third[2]));
    // Group 1 kept only its first photo and left with it.
    ASSERT_EQ(browser->showGroup().size(), 1);
    EXPECT_EQ(browser->showGroup().at(0)->count(), 2);
    EXPECT_EQ(browser->selectImagesCount(), 1);
    FileRemover::setInstance(nullptr);
    // Home ends the sheet and goes back.
    int backs = 0;
    QObject::connect(browser.get(), &SweepImageShowVC::backRequested, [&backs] { ++backs; });
    browser->onHome();
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(browser->completionSheet()->isVisible());
}

// 99 photos go at once on the main thread, 100 through the worker while the
// lists take no input; immediate mode leaves nothing in the Trash.
TEST_F(PhotoBrowserTest, LargeCleansLeaveTheMainThread)
{
    struct Case
    {
        int copies;
        bool immediate;
        int viaWorker;
    };
    for (const Case c : {Case{100, true, 0}, Case{101, false, 1}}) {
        SCOPED_TRACE(c.copies);
        browser.reset();
        QDir(path("photos")).removeRecursively();
        QDir(FileRemover::trashPath()).removeRecursively();
        scanGroups({c.copies});
        UserDefaults::standard().setBool(SweepCommonFunction::kRemoveImmediateKey, c.immediate);
        openBrowser();
        QList<std::function<void()>> queued;
        SweepImageShowVC::setCleanExecutor([&queued](std::function<void()> block) { queued << block; });
        for (const CustomerImagePtr &p : browser->showImage())
            p->setIsCheck(true);
        browser->onClean();
        EXPECT_EQ(queued.size(), c.viaWorker);
        if (!queued.isEmpty()) {
            EXPECT_TRUE(browser->isCleaning());
            EXPECT_FALSE(browser->grid()->isEnabled());
            EXPECT_FALSE(browser->groupList()->isEnabled());
            EXPECT_FALSE(browser->completionSheet()->isVisible());
            queued.takeFirst()();
            process(50);
        }
        EXPECT_FALSE(browser->isCleaning());
        EXPECT_TRUE(browser->grid()->isEnabled());
        EXPECT_TRUE(browser->completionSheet()->isVisible());
        EXPECT_EQ(browser->reportCountText()->text(), QStringLiteral("%1 photos were removed").arg(c.copies - 1));
        // The kept photo stays on disk; alone, its group leaves the results.
        EXPECT_TRUE(browser->showImage().isEmpty());
        EXPECT_TRUE(browser->showGroup().isEmpty());
        EXPECT_EQ(QDir(path("photos")).entryList(QDir::Files).size(), 1);
        EXPECT_EQ(trashCount(), c.immediate ? 0 : c.copies - 1);
    }
}

// While the browser's worker removes, the engine counts as cleaning: its own
// clean and a scan are refused, and the browser going away does not leave
// records of photos that are gone.
TEST_F(PhotoBrowserTest, TheBrowsersCleanIsTheEnginesBusyStateAndOutlivesTheBrowser)
{
    scanGroups({101});
    UserDefaults::standard().setBool(SweepCommonFunction::kRemoveImmediateKey, true);
    openBrowser();
    QList<std::function<void()>> queued;
    SweepImageShowVC::setCleanExecutor([&queued](std::function<void()> block) { queued << block; });
    for (const CustomerImagePtr &p : browser->showImage())
        p->setIsCheck(true);
    browser->onClean();
    ASSERT_EQ(queued.size(), 1);
    EXPECT_TRUE(engine()->isCleaning());

    // The screen's REMOVE meanwhile: refused, its lines failed, nothing removed.
    engine()->createCleanData();
    const CleanResultPtr refused = engine()->cleanData();
    EXPECT_EQ(refused->fileCount(), 0);
    for (const CleanDataPtr &line : engine()->sweepCleanData()) {
        EXPECT_TRUE(line->finish());
        EXPECT_TRUE(line->failed());
    }
    EXPECT_EQ(QDir(path("photos")).entryList(QDir::Files).size(), 101);
    FinishCounter finished;
    engine()->startScan({path(QStringLiteral("photos"))}, 1);
    ASSERT_TRUE(finished.waitFor());
    EXPECT_EQ(engine()->imageArrays().size(), 1);

    // Back or RESTART drops the browser while its worker runs.
    browser.reset();
    queued.takeFirst()();
    process(50);
    EXPECT_FALSE(engine()->isCleaning());
    EXPECT_EQ(QDir(path("photos")).entryList(QDir::Files).size(), 1);
    // The kept photo, alone, took its group out of the results.
    EXPECT_TRUE(engine()->imageArrays().isEmpty());
    EXPECT_EQ(SweepImageScanner::imageCountWithGroup(engine()->imageArrays()), 0);
}

// The remove mode is stored at once.
TEST_F(PhotoBrowserTest, RemoveModeMenuStoresTheChoice)
{
    scanGroups({2});
    openBrowser();
    EXPECT_TRUE(browser->removeModeMenu()->actions().at(1)->isChecked());
    browser->removeModeMenu()->actions().at(2)->trigger();
    EXPECT_TRUE(UserDefaults::standard().boolForKey(SweepCommonFunction::kRemoveImmediateKey));
    EXPECT_FALSE(browser->removeModeMenu()->actions().at(1)->isChecked());
    EXPECT_EQ(browser->removeModeButton()->text(), "Remove Immediately");
    browser->removeModeMenu()->actions().at(1)->trigger();
    EXPECT_FALSE(UserDefaults::standard().boolForKey(SweepCommonFunction::kRemoveImmediateKey));
    EXPECT_TRUE(UserDefaults::standard().contains(SweepCommonFunction::kRemoveImmediateKey));
    EXPECT_EQ(browser->removeModeButton()->text(), "Move to Trash");
}

// The information window: camera data with "-- --" for what is missing, the
// quarter-turn orientation, the no-photo view and renames.
TEST_F(PhotoBrowserTest, InformationWindowAndRename)
{
    scanGroups({2, 2}, {QSize(80, 60), QSize(64, 48)});
    // Group 0's original: camera data, 1/250 s, orientation 6, no ISO.
    setExif(photo(0, 0)->path(),
        {{"Exif.Image.Make", "Acme"}, {"Exif.Image.Model", "Snap 5"}, {"Exif.Image.Orientation", "6"}, {"Exif.Photo.FocalLength", "35/1"},
            {"Exif.Photo.ExposureTime", "1/250"}});
    // Group 1's original: no {TIFF}, 1/4 s and ISO 200.
    setExif(photo(1, 0)->path(), {{"Exif.Photo.ExposureTime", "1/4"}, {"Exif.Photo.ISOSpeedRatings", "200"}});
    // The scan is taken to have seen them with their camera data: a rename
    // acts only on a photo as scanned.
    for (const CustomerImagePtr &p : {photo(0, 0), photo(1, 0)})
        p->setScanned(ScannedIdentity::of(p->path()));
    openBrowser();
    browser->onInfo();
    InfoWC *info = browser->infoWC();
    ASSERT_NE(info, nullptr);
    // Beside the main window, centred on it.
    const QRect main = browser->frameGeometry();
    EXPECT_EQ(info->x(), main.x() + main.width() + 5);
    EXPECT_EQ(info->y(), main.y() + main.height() / 2 - info->height() / 2);
    EXPECT_TRUE(info->isWindow());
    EXPECT_EQ(info->parentWidget(), browser.get());
    EXPECT_TRUE(info->noImageView()->isVisible());
    EXPECT_FALSE(info->infoView()->isVisible());

    clickGrid(tileCentre(0));
    EXPECT_TRUE(info->infoView()->isVisible());
    EXPECT_EQ(info->nameText()->text(), "g0");
    EXPECT_EQ(info->typeText()->text(), "JPG");
    EXPECT_EQ(info->pathText()->text(), path("photos"));
    EXPECT_EQ(info->makerText()->text(), "Acme");
    EXPECT_EQ(info->modelText()->text(), "Snap 5");
    EXPECT_EQ(info->lenText()->text(), "35");
    EXPECT_EQ(info->exposureText()->text(), "0.00");
    EXPECT_EQ(info->ISOText()->text(), InfoWC::kMissing);
    EXPECT_EQ(info->dimensionText()->text(), "60 x 80");
    EXPECT_FALSE(info->createText()->text().isEmpty());

    clickGrid(tileCentre(2));
    EXPECT_EQ(info->makerText()->text(), InfoWC::kMissing);
    EXPECT_EQ(info->modelText()->text(), InfoWC::kMissing);
    EXPECT_EQ(info->lenText()->text(), InfoWC::kMissing);
    EXPECT_EQ(info->exposureText()->text(), "0.25");
    EXPECT_EQ(info->ISOText()->text(), "200");
    EXPECT_EQ(info->dimensionText()->text(), "64 x 48");

    // The second opening only brings it forward.
    browser->onInfo();
    EXPECT_EQ(browser->infoWC(), info);

    // Renames in table mode: a taken name gets a number; "/" renames nothing.
    browser->onTable();
    browser->selectGroupRow(1);
    browser->selectPhotoRow(0);
    const CustomerImagePtr renamed = browser->showGroup().at(1)->images().at(0);
    EXPECT_EQ(info->image(), renamed);
    info->nameText()->setText("g1 copy1");
    info->onChangeName();
    EXPECT_EQ(renamed->name(), "g1 copy1 1.jpg");
    EXPECT_TRUE(QFileInfo::exists(path("photos/g1 copy1 1.jpg")));
    EXPECT_EQ(browser->photoNameText(0), "g1 copy1 1.jpg");
    EXPECT_EQ(browser->pathBarText(), path("photos/g1 copy1 1.jpg"));
    info->nameText()->setText("../elsewhere");
    info->onChangeName();
    EXPECT_EQ(renamed->path(), path("photos/g1 copy1 1.jpg"));
    EXPECT_EQ(info->nameText()->text(), "g1 copy1 1");
    info->nameText()->setText("");
    info->onChangeName();
    EXPECT_EQ(renamed->path(), path("photos/g1 copy1 1.jpg"));

    // A clean that takes the shown photo switches the window to no photo.
    browser->selectPhotoRow(1);
    browser->showGroup().at(1)->images().at(1)->setIsCheck(true);
    browser->onClean();
    EXPECT_TRUE(info->noImageView()->isVisible());

    // Closing forgets the window; the next opening makes a new one.
    info->close();
    process(20);
    EXPECT_EQ(browser->infoWC(), nullptr);
}

// A group the browser's Clean leaves with one photo goes from the browser and
// the engine; the photo stays on disk and off the ignore list. A group left
// with two stays.
TEST_F(PhotoBrowserTest, ACleanThatLeavesOnePhotoTakesItsGroupAway)
{
    scanGroups({2, 3});
    openBrowser();
    const CustomerImagePtr lone = photo(0, 0);
    const CustomerImagePtr pair = photo(1, 0);
    clickGrid(tileCheck(1));
    clickGrid(tileCheck(3));
    ASSERT_EQ(browser->selectImagesCount(), 2);
    QTest::mouseClick(browser->cleanButton(), Qt::LeftButton);
    EXPECT_EQ(browser->reportCountText()->text(), "2 photos were removed");
    ASSERT_EQ(browser->showGroup().size(), 1);
    EXPECT_EQ(browser->showGroup().at(0)->count(), 2);
    EXPECT_TRUE(browser->showGroup().at(0)->images().contains(pair));
    EXPECT_FALSE(browser->showImage().contains(lone));
    EXPECT_EQ(browser->showImage().size(), 2);
    ASSERT_EQ(engine()->imageArrays().size(), 1);
    EXPECT_EQ(engine()->imageArrays().at(0)->count(), 2);
    EXPECT_TRUE(QFileInfo::exists(lone->path()));
    EXPECT_TRUE(UserDefaults::standard().stringArrayForKey("SweeperIgnoreList").isEmpty());
    EXPECT_EQ(browser->groupList()->count(), 1);
}

// Return in the name field with the name the photo has (with or without its
// extension) renames nothing: no "name 1", no file touched.
TEST_F(PhotoBrowserTest, ReturnOnTheUnchangedNameRenamesNothing)
{
    scanGroups({2});
    openBrowser();
    browser->onTable();
    browser->selectGroupRow(0);
    browser->selectPhotoRow(0);
    browser->onInfo();
    InfoWC *info = browser->infoWC();
    ASSERT_NE(info, nullptr);
    const CustomerImagePtr shown = browser->showGroup().at(0)->images().at(0);
    ASSERT_EQ(info->image(), shown);
    const QString before = shown->path();
    const QString name = shown->name();
    const QStringList filesBefore = QDir(QFileInfo(before).path()).entryList(QDir::Files);
    for (const QString &typed : {info->nameText()->text(), name, "  " + info->nameText()->text()}) {
        SCOPED_TRACE(typed.toStdString());
        info->nameText()->setText(typed);
        QTest::keyClick(info->nameText(), Qt::Key_Return);
        EXPECT_EQ(shown->path(), before);
        EXPECT_EQ(shown->name(), name);
        EXPECT_EQ(info->nameText()->text(), QFileInfo(name).completeBaseName());
    }
    EXPECT_EQ(QDir(QFileInfo(before).path()).entryList(QDir::Files), filesBefore);
    EXPECT_EQ(browser->photoNameText(0), name);
    // A new name still renames.
    info->nameText()->setText("renamed");
    QTest::keyClick(info->nameText(), Qt::Key_Return);
    EXPECT_EQ(shown->name(), "renamed.jpg");
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(before).path() + "/renamed.jpg"));
}
