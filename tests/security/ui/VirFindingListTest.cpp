/*
 * Drives a list of scan findings the way a user would: the tests fill it, show it, send mouse,
 * tooltip and menu events to its viewport, then read back texts, rectangles and signals. The
 * list's rectangles are in viewport coordinates, so a test asks for a part's rectangle and aims at
 * its center, which works only after show(). The first test takes one small list through its
 * hover, click and menu states in order; the second checks that a hundred thousand rows cost no
 * widget each.
 */
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "public/ScaneOuputObject.h"
#include "security/ui/VirFindingList.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

namespace {

ScaneOuputObjectPtr finding(const QString &path, const QString &threat, bool checked = true, bool cannotRemove = false)
{
    ScaneOuputObjectPtr item = ScaneOuputObject::create();
    item->setPath(path);
    item->setName(threat);
    item->setIsCheck(checked);
    item->setCanotRemove(cannotRemove);
    return item;
}

class VirFindingListTest : public ::testing::Test
{
protected:
    // An ASSERT in a void helper leaves only the helper, so after a failed wait the calling test
    // still goes on.
    void show(const ScaneOuputObjectList &findings)
    {
        list.resize(640, 300);
        list.setFindings(findings);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    // An item view handles row clicks on its viewport, not on itself, and the list's rectangles
    // are in viewport coordinates too.
    void clickAt(const QPoint &at)
    {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }
    // Sends the help event directly, without the hover delay. sendEvent() returns when it is
    // handled, so the tip can be read right after; an empty text means none came up.
    QString tipAt(const QPoint &at)
    {
        QHelpEvent event(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &event);
        const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return text;
    }

    VirFindingList list;
};

// Each row says the file, its folder on hover, and the threat's kind; the
// parts act on the row they are painted on.
TEST_F(VirFindingListTest, ARowShowsItsFindingAndItsPartsActOnIt)
{
    PainterWarnings painter;
    // Kept in a variable because the test changes it after the list has taken it; the tip must
    // follow without another setFindings().
    const ScaneOuputObjectPtr stayed = finding("/home/u/Desktop/helper.bin", "OSX.Expl.Agent", false, true);
    show({finding("/home/u/Downloads/installer.bin", "OSX.Malware.Generic"), stayed, finding("/home/u/eicar.com", "Eicar-Test-Signature")});
    ASSERT_EQ(list.model()->rowCount(), 3);
    // The kind is derived from the threat's name: OSX.Malware.Generic gives Malware,
    // OSX.Expl.Agent gives Spyware, Eicar-Test-Signature gives Virus.
    const struct
    {
        const char *name, *folder, *category;
        bool checked, cannot;
    } rows[] = {
        {"installer.bin", "/home/u/Downloads", "Malware", true, false},
        {"helper.bin", "/home/u/Desktop", "Spyware", false, true},
        {"eicar.com", "/home/u", "Virus", true, false},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list.nameText(row), rows[row].name);
        EXPECT_EQ(list.folderText(row), rows[row].folder);
        EXPECT_EQ(list.categoryText(row), rows[row].category);
        EXPECT_EQ(list.isChecked(row), rows[row].checked);
        EXPECT_EQ(list.model()->index(row, 0).data(Qt::CheckStateRole).toInt(), rows[row].checked ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(list.showsCannotMark(row), rows[row].cannot);
        // A mark that is not shown has an empty rectangle, which contains no point.
        EXPECT_EQ(list.cannotRect(row).isEmpty(), !rows[row].cannot);
        // Nothing overlaps: check, icon, name, mark, category from left to right.
        EXPECT_LT(list.checkRect(row).right(), list.nameRect(row).left());
        EXPECT_LT(list.nameRect(row).right(), list.categoryRect(row).left());
        EXPECT_FALSE(list.showsFolderAndButtons(row));
        EXPECT_TRUE(list.finderRect(row).isEmpty());
        EXPECT_FALSE(list.iconOf(row).isNull());
    }
    EXPECT_EQ(tipAt(list.cannotRect(1).center()), "Cannot be removed");
    // Once a clean said why, the mark says it.
    stayed->setCanotRemoveWhy("it was changed after the scan");
    EXPECT_EQ(tipAt(list.cannotRect(1).center()), "it was changed after the scan");
    EXPECT_EQ(tipAt(list.categoryRect(0).center()), "OSX.Malware.Generic");

    // The pointer onto a row enters it, onto another leaves the first.
    QSignalSpy entered(&list, &VirFindingList::entered);
    QSignalSpy exited(&list, &VirFindingList::exited);
    // Two moves give three signals: enter 1, then leave 1 and enter 2. Row 2 sends no exit because
    // the pointer stays on it.
    QTest::mouseMove(list.viewport(), list.nameRect(1).center());
    QTest::mouseMove(list.viewport(), list.nameRect(2).center());
    ASSERT_EQ(entered.size(), 2);
    EXPECT_EQ(entered.at(0).at(0).toInt(), 1);
    EXPECT_EQ(entered.at(1).at(0).toInt(), 2);
    ASSERT_EQ(exited.size(), 1);
    EXPECT_EQ(exited.at(0).at(0).toInt(), 1);

    // The hovered row shows its folder and both buttons, the others do not.
    list.setHoverRow(1);
    EXPECT_TRUE(list.showsFolderAndButtons(1));
    EXPECT_FALSE(list.showsFolderAndButtons(0));
    EXPECT_FALSE(list.folderRect(1).isEmpty());
    EXPECT_LT(list.nameRect(1).right(), list.finderRect(1).left());
    EXPECT_LT(list.finderRect(1).right(), list.infoRect(1).left());
    EXPECT_LT(list.infoRect(1).right(), list.categoryRect(1).left());
    EXPECT_EQ(tipAt(list.finderRect(1).center()), "Show in Finder");
    EXPECT_EQ(tipAt(list.infoRect(1).center()), "Viewer");
    Screenshot::save(&list, "security-findings-hover-en.png", Screenshot::Taken::Now);

    QSignalSpy checks(&list, &VirFindingList::checkClicked);
    QSignalSpy finders(&list, &VirFindingList::finderClicked);
    QSignalSpy infos(&list, &VirFindingList::infoClicked);
    // Row 2 is not hovered, so its check box has to work without hover; the buttons are clicked on
    // row 1, the hovered one.
    clickAt(list.checkRect(2).center());
    clickAt(list.finderRect(1).center());
    clickAt(list.infoRect(1).center());
    // The name is no button.
    clickAt(list.nameRect(0).center());
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks.first().first().toInt(), 2);
    ASSERT_EQ(finders.size(), 1);
    EXPECT_EQ(finders.first().first().toInt(), 1);
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos.first().first().toInt(), 1);
    // The buttons of a row not hovered are not there to click.
    list.setHoverRow(-1);
    const QPoint whereFinderWas = list.visualRect(list.model()->index(0, 0)).topLeft()
        + (list.finderRect(1).center() - list.visualRect(list.model()->index(1, 0)).topLeft());
    clickAt(whereFinderWas);
    EXPECT_EQ(finders.size(), 1);

    // The menu of the row under the pointer; below the last row, none.
    QList<int> asked;
    QMenu menu;
    menu.addAction("Show in Finder");
    // The list passes the row under the pointer, or -1 when there is none, and the callback is
    // asked in both cases.
    list.setMenuForRow([&](int row) {
        asked.append(row);
        return &menu;
    });
    const QPoint below(20, list.viewport()->height() - 4);
    for (const QPoint &at : {list.nameRect(2).center(), below}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &event);
        // sendEvent() returns only once the handler has, so the handler must open the menu without
        // waiting for a choice; a blocking one would hold the test.
        menu.close();
    }
    EXPECT_EQ(asked, QList<int>({2, -1}));
    painter.expectNone("virus findings rows");
}

// A hundred thousand findings fill the list in one go, with no widget per row.
TEST_F(VirFindingListTest, AHundredThousandFindingsListWithoutAWidgetPerRow)
{
    constexpr int many = 100'000;
    ScaneOuputObjectList findings;
    findings.reserve(many);
    // The last n is 99999, which is odd, so its threat is OSX.Expl.Agent; the category expected of
    // the last row rests on this.
    for (int n = 0; n < many; ++n)
        findings.append(finding(QStringLiteral("/home/u/Downloads/file-%1.bin").arg(n), n % 2 ? "OSX.Expl.Agent" : "Eicar", n % 3 == 0));
    // Counted before the show, so widgets the list makes for itself count too. The limit of 20
    // below leaves room for those but not for one per row.
    const int widgetsBefore = int(QApplication::allWidgets().size());
    // Both spies are set up before show(), since setFindings() runs inside it. One reset and no
    // inserts means the rows arrive together and not one by one.
    QSignalSpy resets(list.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(list.model(), &QAbstractItemModel::rowsInserted);
    show(findings);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(inserts.size(), 0);
    EXPECT_EQ(list.count(), many);
    EXPECT_EQ(list.model()->rowCount(), many);
    // With uniform sizes the view can measure one row and use that for the rest, instead of asking
    // for a hundred thousand size hints.
    EXPECT_TRUE(list.uniformItemSizes());
    EXPECT_LT(int(QApplication::allWidgets().size()) - widgetsBefore, 20);
    EXPECT_TRUE(list.viewport()->findChildren<QWidget *>().isEmpty());
    for (int row = 0; row < 50; ++row)
        EXPECT_EQ(list.indexWidget(list.model()->index(row, 0)), nullptr);

    // The last row is there to see and to act on.
    list.scrollToBottom();
    QCoreApplication::processEvents();
    const int last = many - 1;
    EXPECT_TRUE(list.viewport()->rect().contains(list.checkRect(last)));
    EXPECT_EQ(list.nameText(last), "file-99999.bin");
    EXPECT_EQ(list.categoryText(last), "Spyware");
    QSignalSpy checks(&list, &VirFindingList::checkClicked);
    clickAt(list.checkRect(last).center());
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks.first().first().toInt(), last);
}

} // namespace
