/*
 * Drives the settings page that sorts cookie domains into a found list and a kept list, and checks
 * each change in three places: the widgets, the shared SettingModel and the saved defaults. The
 * fixture resets the launch state and grants access, then each test sets the kept list before
 * building its page, so the page starts from known entries. Moves, the defaults box, the menu and
 * manual entry are called directly or through simulated input. The rest covers the access prompt,
 * text fit in three languages, hover buttons and a very long list.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "browser/ui/CookielHomeViewController.h"
#include "browser/ui/CookiesViewController.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "platform/ui/OpenPanel.h"
#include "public/SettingModel.h"
#include "public/ui/ImageButton.h"
#include "support/BrowserFixtures.h"
#include "support/LaunchState.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

namespace fx = BrowserFixtures;

namespace {

SettingModel &model()
{
    return SettingModel::shareSettingModel();
}

QStringList entries(QListWidget *list)
{
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->text();
    return out;
}

// Reads the saved value past SettingModel, so a change held only in memory shows up as a
// difference.
QStringList stored()
{
    return UserDefaults::standard().stringArrayForKey(QStringLiteral("Keep_Cookie"));
}

// The settings page of the cookies to keep, over a home whose access is
// granted unless a test says otherwise.
class CookiesPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LaunchState::reset();
        model().setSelectFile(true);
        model().loadKeepCookie();
        defaults = model().deCookie();
        // Tests index into the defaults and expect ten of them after a fresh load; failing here
        // skips the test body.
        ASSERT_GE(defaults.size(), 10);
    }
    void TearDown() override
    {
        // Background work gets up to ten seconds to end before the next test resets the shared
        // state.
        Dispatch::globalQueue()->waitForDone(10000);
        // The responder may hold a reference to a local of the test body, which is already gone by
        // now, so it must not outlive the test.
        OpenPanel::setResponder(nullptr);
    }
    // The caller owns the page, and as a local of the test it is destroyed before TearDown runs.
    std::unique_ptr<CookiesViewController> page(const QStringList &found = {})
    {
        auto made = std::make_unique<CookiesViewController>();
        made->setCookie(found);
        made->resize(560, 375);
        made->show();
        return made;
    }
    QStringList defaults;
};

} // namespace

TEST_F(CookiesPageTest, EmptyingTheKeptListWritesAnEmptyListAndTheNextStartKeepsTenDefaults)
{
    model().setKeepCookies({"mine.com"});
    auto cookies = page({"found.com"});
    EXPECT_EQ(entries(cookies->keepTableView()), QStringList{"mine.com"});
    // Moved back, it lands at the end of the found list.
    cookies->onRight(0);
    EXPECT_TRUE(model().keepCookies().isEmpty());
    // The key has to exist with an empty list: it is written as empty, not removed.
    EXPECT_TRUE(UserDefaults::standard().contains(QStringLiteral("Keep_Cookie")));
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(cookies->cookie(), (QStringList{"found.com", "mine.com"}));
    // Nothing is kept in this run; a fresh load takes the first ten defaults.
    SettingModel next;
    // A second model stands in for the next start, while the shared one still keeps nothing.
    next.loadKeepCookie();
    EXPECT_EQ(next.keepCookies(), defaults.mid(0, 10));
}

TEST_F(CookiesPageTest, MovesBothWaysWriteAtOnce)
{
    model().setKeepCookies({"kept.com"});
    auto cookies = page({"a.com", "b.com", "kept.com"});
    cookies->onLeft(0);
    // a.com leaves row 0 of the found list and goes to the end of the kept one; kept.com thereby
    // moves up from row 2 to row 1.
    EXPECT_EQ(model().keepCookies(), (QStringList{"kept.com", "a.com"}));
    EXPECT_EQ(stored(), (QStringList{"kept.com", "a.com"}));
    EXPECT_EQ(cookies->cookie(), (QStringList{"b.com", "kept.com"}));
    // An entry already kept is not added twice, but leaves the found list.
    cookies->onLeft(1);
    EXPECT_EQ(model().keepCookies(), (QStringList{"kept.com", "a.com"}));
    EXPECT_EQ(cookies->cookie(), QStringList{"b.com"});
    // The move button shows only while its row is hovered.
    cookies->enterRow(false, 0);
    EXPECT_TRUE(cookies->moveButton(false, 0)->isVisible());
    EXPECT_EQ(cookies->currentRow(), 0);
    // The first argument picks the list, true for the kept one. Entering a row there sets the
    // found list's current row to -1, so only one list has a hovered row.
    cookies->enterRow(true, 1);
    EXPECT_EQ(cookies->currentRow(), -1);
    EXPECT_EQ(cookies->currentRow2(), 1);
    cookies->exitRow(true, 1);
    EXPECT_FALSE(cookies->moveButton(true, 1)->isVisible());
    // The remove button takes the selected kept entry away for good.
    cookies->keepTableView()->setCurrentRow(0);
    // Unlike onRight, this does not hand the entry back to the found list.
    cookies->onReduce();
    EXPECT_EQ(stored(), QStringList{"a.com"});
    EXPECT_EQ(cookies->cookie(), QStringList{"b.com"});
    // Clearing the selection leaves Qt's current row as it is, so this shows that removal goes by
    // selection.
    cookies->keepTableView()->clearSelection();
    cookies->onReduce();
    EXPECT_EQ(stored(), QStringList{"a.com"});
}

TEST_F(CookiesPageTest, TheBoxAddsOnlyMissingDefaultsAndTakesEveryDefaultAway)
{
    model().setKeepCookies({defaults.at(0), "mine.com", defaults.at(1)});
    auto cookies = page();
    cookies->allCheck()->setChecked(true);
    // setChecked emits toggled but not clicked, so the handler is called by hand as a click would
    // do.
    cookies->onAllCheck(true);
    const QStringList kept = model().keepCookies();
    EXPECT_EQ(kept.first(), "mine.com");
    // Two defaults were kept already, so only the others are added: every default once, plus
    // mine.com, gives the number of defaults plus one.
    EXPECT_EQ(kept.size(), defaults.size() + 1);
    EXPECT_EQ(kept.count(defaults.at(0)), 1);
    // The saved flag is the inverse of the box: false once it is checked, true once it is
    // unchecked.
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("CookieForAdd")));
    // Unchecked, every default leaves, also one added from the menu.
    cookies->addCookieAt(3);
    cookies->onAllCheck(false);
    EXPECT_EQ(model().keepCookies(), QStringList{"mine.com"});
    EXPECT_EQ(stored(), QStringList{"mine.com"});
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("CookieForAdd")));
}

TEST_F(CookiesPageTest, TheMenuOffersTheDefaultsFromTheThirdOn)
{
    model().setKeepCookies({"mine.com"});
    auto cookies = page();
    const QList<QAction *> actions = cookies->deleteMenu()->actions();
    // Three actions lead the menu: a hidden one, manual entry and a separator. The defaults follow
    // from index 2, so n defaults give 3 + (n - 2) = n + 1 actions; ten would give eleven.
    ASSERT_EQ(actions.size(), defaults.size() + 1);
    EXPECT_FALSE(actions.at(0)->isVisible());
    EXPECT_EQ(actions.at(1)->text(), "Add webste mannually");
    EXPECT_TRUE(actions.at(2)->isSeparator());
    // A menu position is one more than the index of its default, so action 3 adds defaults.at(2).
    EXPECT_EQ(actions.at(3)->text(), defaults.at(2));
    actions.at(3)->trigger();
    EXPECT_EQ(model().keepCookies(), (QStringList{"mine.com", defaults.at(2)}));
    // The added entry is also made the current row, here row 1 behind mine.com.
    EXPECT_EQ(cookies->keepTableView()->currentRow(), 1);
    EXPECT_EQ(stored(), model().keepCookies());
    // Chosen again, it only re-sorts.
    cookies->addCookieAt(3);
    EXPECT_EQ(model().keepCookies(), (QStringList{"mine.com", defaults.at(2)}));
}

TEST_F(CookiesPageTest, ManualEntryIgnoresOneCharacterAndKeepsCase)
{
    model().setKeepCookies({"ab.com"});
    auto cookies = page();
    cookies->addMannual();
    EXPECT_TRUE(cookies->manuualView()->isVisible());
    QTest::keyClicks(cookies->mannualText(), "a");
    QTest::keyClick(cookies->mannualText(), Qt::Key_Return);
    // One character is too short to be kept, yet Return still clears the field.
    EXPECT_EQ(model().keepCookies(), QStringList{"ab.com"});
    EXPECT_TRUE(cookies->mannualText()->text().isEmpty());
    QTest::keyClicks(cookies->mannualText(), "Ab.com");
    QTest::keyClick(cookies->mannualText(), Qt::Key_Return);
    // The comparison is case-sensitive, so Ab.com counts as a new entry beside ab.com and goes in
    // front of it.
    EXPECT_EQ(model().keepCookies(), (QStringList{"Ab.com", "ab.com"}));
    // Return leaves the entry view open for the next name, whereas onMannuallOK adds the text and
    // closes it.
    EXPECT_TRUE(cookies->manuualView()->isVisible());
    cookies->mannualText()->setText("zz.org");
    cookies->onMannuallOK();
    // zz.org would sort last, so its first place shows that manual entries go to the front.
    EXPECT_EQ(model().keepCookies().first(), "zz.org");
    EXPECT_FALSE(cookies->manuualView()->isVisible());
    EXPECT_EQ(stored(), model().keepCookies());
}

TEST_F(CookiesPageTest, WithoutAccessThePromptShowsAndAGrantBringsTheFoundDomains)
{
    // Takes back the access granted in SetUp, and must come before the page is built.
    model().setSelectFile(false);
    model().setKeepCookies({"kept.org"});
    ASSERT_TRUE(fx::writeChromeCookies({"x.com", "kept.org"}));
    ASSERT_TRUE(fx::writeFirefoxCookies({"f.com"}));
    auto cookies = page();
    ASSERT_NE(cookies->homeFolderVC(), nullptr);
    EXPECT_TRUE(cookies->selectFileView()->isVisible());
    EXPECT_FALSE(cookies->cookieView()->isVisible());
    QStringList answer{TestEnvironment::root()};
    // The answer is captured by reference, so assigning to it later changes what the panel returns
    // without a new responder.
    OpenPanel::setResponder([&answer](const OpenPanelOptions &) { return answer; });
    QTest::mouseClick(cookies->homeFolderVC()->homeButton(), Qt::LeftButton);
    // The chosen folder is not the home folder, so the page warns and access stays off.
    EXPECT_TRUE(cookies->homeFolderVC()->warningText()->isVisible());
    EXPECT_FALSE(model().selectFile());
    answer = {TestEnvironment::home()};
    QTest::mouseClick(cookies->homeFolderVC()->homeButton(), Qt::LeftButton);
    EXPECT_TRUE(model().selectFile());
    // The domains arrive later, while events are processed. Three are stored, but kept.org is
    // already on the kept list, which leaves f.com and x.com.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cookies->cookie().size() == 2; }, 10000));
    QStringList found = cookies->cookie();
    found.sort();
    EXPECT_EQ(found, (QStringList{"f.com", "x.com"}));
    EXPECT_TRUE(cookies->cookieView()->isVisible());
    EXPECT_EQ(entries(cookies->deleteTableView()).size(), 2);
}

TEST_F(CookiesPageTest, TheTextsFitInEveryLanguage)
{
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        // The language is set before the page is built, and each round builds a new page, so its
        // texts are created in that language.
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
        PainterWarnings painter;
        model().setKeepCookies({"kept.org", defaults.at(0)});
        auto cookies = page({"a-very-long-domain-name-of-some-advertiser.example.com", "b.com"});
        cookies->addMannual();
        TextFit::expectFitsWhenSettled(cookies.get(), QStringLiteral("cookies page, ") + code);
        Screenshot::save(cookies.get(), QStringLiteral("privacy-cookies-page-%1.png").arg(code), Screenshot::Taken::Now);
        painter.expectNone("cookies page");
    }
}

TEST_F(CookiesPageTest, TheHoveredRowsButtonMovesItsOwnEntry)
{
    model().setKeepCookies({"kept.com", "other.org"});
    auto cookies = page({"a.com", "b.com", "c.com"});
    QApplication::processEvents();
    QListWidget *found = cookies->deleteTableView();
    EXPECT_EQ(found->item(1)->text(), "b.com");
    EXPECT_EQ(found->visualItemRect(found->item(2)).height(), found->visualItemRect(found->item(0)).height());
    // Row 3 is one past the last of three rows, and asking for its button gives null.
    EXPECT_EQ(cookies->moveButton(false, 3), nullptr);

    // The hover reaches the row the pointer is over; the button sits on that row.
    emit found->entered(found->model()->index(1, 0));
    ImageButton *button = cookies->moveButton(false, 1);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(found->visualItemRect(found->item(1)).contains(button->geometry().center()));
    EXPECT_EQ(cookies->currentRow(), 1);
    // Hovering the other list hides this one's button.
    emit cookies->keepTableView()->entered(cookies->keepTableView()->model()->index(0, 0));
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(cookies->currentRow2(), 0);

    // The hover on the kept list hid the button, so the row is entered again before the click.
    emit found->entered(found->model()->index(1, 0));
    button->click();
    EXPECT_EQ(cookies->cookie(), (QStringList{"a.com", "c.com"}));
    EXPECT_EQ(model().keepCookies(), (QStringList{"kept.com", "other.org", "b.com"}));
    EXPECT_FALSE(button->isVisible()) << "the moved row is gone, and its button with it";

    // Selection still picks the kept entry the remove button takes.
    cookies->keepTableView()->setCurrentRow(1);
    // Row 1 is other.org, so that entry goes while b.com, just added behind it, stays.
    cookies->onReduce();
    EXPECT_EQ(model().keepCookies(), (QStringList{"kept.com", "b.com"}));
}

TEST_F(CookiesPageTest, AHundredThousandFoundDomainsAreTextRowsWithoutAWidgetEach)
{
    auto cookies = page();
    QApplication::processEvents();
    // Counted after the first events, so helper widgets the page made at the start appear in both
    // counts and only widgets added for rows would raise the second.
    const qsizetype widgetsBefore = cookies->deleteTableView()->viewport()->findChildren<QWidget *>().size();
    QStringList found;
    found.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        found << QStringLiteral("site%1.com").arg(i);
    cookies->setCookie(found);
    QListWidget *list = cookies->deleteTableView();
    list->scrollToBottom();
    // Scrolling to the end and painting make the list lay out its last rows, which is when widgets
    // made on demand would appear.
    cookies->grab();
    EXPECT_EQ(list->model()->rowCount(), 100000);
    // With uniform sizes the view measures one row and reuses the result instead of measuring all
    // of them.
    EXPECT_TRUE(list->uniformItemSizes());
    EXPECT_EQ(list->item(99999)->text(), "site99999.com");
    EXPECT_EQ(list->viewport()->findChildren<QWidget *>().size(), widgetsBefore);
    for (const int row : {0, 50000, 99999})
        EXPECT_EQ(list->itemWidget(list->item(row)), nullptr);
}
