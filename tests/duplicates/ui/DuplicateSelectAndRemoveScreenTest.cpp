/*
 * Runs the duplicates screen over a real scan and holds what its widgets show against the engine's
 * groups and the files on disk. Both tests make the home, launch, scan and open the results in
 * that order, because the browser has rows to click once a scan has filled the shared
 * DuplicateFile. Clicks go in through the browser and are read back from the engine's group
 * objects, so a tick that changed just the widget would fail the test. The removal test also
 * answers the confirmation sheet itself and follows the tool list's badge from before the removal
 * to after it.
 */
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "duplicates/DuplicateFile.h"
#include "duplicates/ui/DuplicateCleanProgressViewController.h"
#include "duplicates/ui/DuplicateCopyRow.h"
#include "duplicates/ui/DuplicateDetailNewVC.h"
#include "duplicates/ui/DuplicateGroupList.h"
#include "duplicates/ui/DuplicateScreenFixture.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/CleanResult.h"
#include "public/CommonFunction.h"
#include "public/ui/IndexButton.h"
#include "shell/ToolCatalog.h"
#include "vc/window/MainWindow.h"
#include "vc/window/ToolListCell.h"
#include "vc/window/ToolListView.h"

namespace {

// The browser's row of the group whose first copy has that name.
int duplicateSelectAndRemoveScreenGroupRow(const QString &name)
{
    // A match on any copy in the group is enough, and the lowest group index wins. The index
    // counts in the order of data(), and -1 means that no group holds a file of that name.
    const FileArrayList groups = DuplicateFile::shareDuplicateFile()->data();
    for (int g = 0; g < groups.size(); ++g) {
        for (const DupFileInfoPtr &copy : groups.at(g)->array()) {
            if (QFileInfo(copy->path()).fileName() == name)
                return g;
        }
    }
    return -1;
}

// File names without their folders, sorted so that two selections compare equal whatever order the
// copies stand in. Two ticked copies with the same name in different folders give that name twice.
QStringList checkedNames(const FileArrayPtr &group)
{
    QStringList names;
    for (const DupFileInfoPtr &copy : group->array()) {
        if (copy->isCheck())
            names << QFileInfo(copy->path()).fileName();
    }
    names.sort();
    return names;
}

} // namespace

// The "Smart" link under the copies checks what the Select menu's Smart
// checks in that group.
TEST_F(DuplicateScreenTest, TheSmartLinkChecksAsTheMenuDoes)
{
    makeHome();
    launch();
    scan();
    openResults();
    DuplicateDetailNewVC *browser = screen()->detailVC();
    QPushButton *smart = nullptr;
    for (QPushButton *button : browser->ruleButtons()) {
        if (button->objectName() == QLatin1String("Smart"))
            smart = button;
    }
    ASSERT_NE(smart, nullptr);

    // The list holds shared pointers, so the same group objects can be read after the link's
    // clicks and again after the menu's Smart.
    const FileArrayList groups = DuplicateFile::shareDuplicateFile()->data();
    ASSERT_EQ(groups.size(), 3);
    QList<QStringList> byLink;
    // The link acts on the group shown, so a row has to be current before the click that is meant
    // for it.
    for (int row = 0; row < browser->groupList()->count(); ++row) {
        browser->groupList()->setCurrentRow(row);
        ASSERT_TRUE(waitFor([browser, row] { return browser->groupList()->currentRow() == row; }));
        // A person's click lands on whatever lies on top at that point.
        QWidget *top = smart->window();
        // childAt returns the topmost visible child at that point, so an overlay lying over the
        // link shows up here as another widget, or as null, instead of being bypassed.
        QWidget *hit = top->childAt(smart->mapTo(top, smart->rect().center()));
        ASSERT_EQ(hit, smart) << "covered by " << (hit ? hit->metaObject()->className() : "nothing");
        click(hit);
        EXPECT_TRUE(smart->isChecked());
        EXPECT_EQ(browser->highlightedRule(), FileArray::Smart);
    }
    // Read after the last row was clicked, so a click on a later group that disturbed an earlier
    // one would show.
    for (const FileArrayPtr &group : groups) {
        byLink << checkedNames(group);
        EXPECT_EQ(group->selectType(), FileArray::Smart);
    }
    // Another rule comes in between, so that the ticks compared below are the work of the menu's
    // Smart and not what the link left behind.
    screen()->onSelectBy(FileArray::None);
    screen()->onSelectBy(FileArray::Smart);
    QList<QStringList> byMenu;
    for (const FileArrayPtr &group : groups)
        byMenu << checkedNames(group);
    EXPECT_EQ(byLink, byMenu);
    // Sorted after the comparison with the menu, which needs both lists in group order. Sorting
    // frees the expected value from the order in which the scan lists its groups.
    std::sort(byLink.begin(), byLink.end());
    EXPECT_EQ(byLink, (QList<QStringList>{{"holiday copy.png"}, {"song (1).mp3", "song.mp3"}, {"tune copy.mp3"}}));
}

// Every copy of the song checked by hand: the sheet asks for what will go,
// the summary lists only what left the disk and shows the kept copy with
// why, and the total is what left the disk.
TEST_F(DuplicateScreenTest, TheKeptCopyShowsAsKeptAndTheSheetCountsWhatGoes)
{
    makeHome();
    launch();
    scan();
    openResults();
    DuplicateDetailNewVC *browser = screen()->detailVC();
    // The song's group is the one of three copies.
    for (int row = 0; row < browser->groupList()->count() && copyCount(browser) != 3; ++row)
        browser->groupList()->setCurrentRow(row);
    // The loop also ends when the rows run out, and this tells that case from having found the
    // group.
    ASSERT_EQ(copyCount(browser), 3);
    // With all three ticked no copy is left over by choice, so the clean itself has to hold one
    // back.
    for (int row = 0; row < 3; ++row)
        click(hoverCopy(browser, row)->checkBox());
    const FileArrayPtr song
        = DuplicateFile::shareDuplicateFile()->data().at(duplicateSelectAndRemoveScreenGroupRow(QStringLiteral("song.mp3")));
    ASSERT_EQ(song->checkCount(), 3);

    ToolListCell *row = delegate->window()->tableView()->cell(ToolCatalog::rowForScreen(ToolCatalog::DuplicatesScreen));
    ASSERT_NE(row, nullptr);
    // Taken before the removal, as the badge afterwards is compared with this figure.
    const qint64 found = DuplicateFile::shareDuplicateFile()->allFileSizeWithoutCheck();
    EXPECT_EQ(row->badgeText(), CommonFunction::getSizeString(found));
    QString asked;
    QSize sheet;
    // Stands in for the user and answers with button 0, noting the sheet's text and size on the
    // way. It refers to locals of this test, so it is taken out again as soon as the summary is
    // up.
    AlertPanel::setResponder([&asked, &sheet](const AlertRequest &request) {
        asked = request.messageText;
        sheet = request.windowSize;
        AlertResult yes;
        yes.buttonIndex = 0;
        return yes;
    });
    click(screen()->removeButton());
    ASSERT_TRUE(waitFor([this] { return screen()->summaryShown(); })) << "the summary never came";
    AlertPanel::setResponder(nullptr);
    // Three copies are ticked but the sheet says 2, because the one that will be kept is not
    // counted.
    EXPECT_EQ(asked, "Are you sure to delete these 2 items permanently?");
    EXPECT_EQ(sheet, QSize(420, 153));

    // The test does not fix which copy survives. It looks for it on disk and uses the name it
    // finds in the expected note.
    int left = 0;
    QString keptName;
    for (const char *name : {"Music/song.mp3", "Music/song (1).mp3", "Music/Old/song.mp3"}) {
        if (QFileInfo::exists(home(QString::fromLatin1(name)))) {
            ++left;
            keptName = QFileInfo(home(QString::fromLatin1(name))).fileName();
        }
    }
    ASSERT_EQ(left, 1);
    ASSERT_NE(screen()->cleanResult(), nullptr);
    EXPECT_EQ(screen()->cleanResult()->fileCount(), 2);
    // A copy of the song counts 120'000 bytes, so two removed copies make 240'000, not the 360'000
    // that were ticked.
    EXPECT_EQ(screen()->cleanResult()->totleSize(), 2 * 120'000);
    DuplicateCleanProgressViewController *summary = screen()->cleanProgressVC();
    EXPECT_EQ(summary->datas().size(), 2);
    for (const DupFileInfoPtr &copy : summary->datas())
        EXPECT_FALSE(QFileInfo::exists(copy->path())) << copy->path().toStdString();
    EXPECT_TRUE(summary->stayedText()->isVisible());
    EXPECT_EQ(summary->stayedText()->text(), "Kept  " + keptName + ": no other copy of it is left");
    // The tool list's badge shows what is left to clean, not what the scan found.
    const qint64 remaining = DuplicateFile::shareDuplicateFile()->allFileSizeWithoutCheck();
    EXPECT_LT(remaining, found);
    // With nothing left to clean the badge is expected to be empty rather than to show a size of
    // zero.
    EXPECT_EQ(row->badgeText(), remaining > 0 ? CommonFunction::getSizeString(remaining) : QString());
}
