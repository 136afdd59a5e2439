/*
 * These tests press the page's button, answer the open panel with a prepared list of paths, and
 * check three results: the calls to the delegate, the bookmark stored on disk and the warning
 * text. The defaults, the panel's responder and the URL handler are shared by the whole process,
 * so the fixture clears the first before each test and resets the other two after it. The page
 * reads its language when it is built, so a language has to be stored before that.
 */
#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "platform/ui/OpenPanel.h"
#include "public/ui/ImageButton.h"
#include "public/ui/UninstallHomeDelegate.h"
#include "public/ui/UninstallHomeViewController.h"
#include "support/Screenshot.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"

namespace {

// Logs the callbacks by name in the order they come, so one comparison checks both which were made
// and their sequence.
class Host : public UninstallHomeDelegate
{
public:
    void selectFileFinish() override { calls << "finish"; }
    void selectFileSuccess() override { calls << "success"; }
    void selectFileFailed() override { calls << "failed"; }
    QStringList calls;
};

class UninstallHomeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the page is built, so that no language or bookmark from an earlier test
        // reaches it.
        UserDefaults::standard().clear();
        m_home = TestEnvironment::home();
        QDir().mkpath(m_home + "/Documents");
        // A sibling of the home folder whose name begins like the home folder's.
        QDir().mkpath(m_home + "x");
        m_window.resize(660, 420);
        m_window.setAutoFillBackground(true);
        // A stand-in for the host, which colours the page and its button:
        // its pictures are not judged; the hosts' pages are.
        m_window.setPalette(QPalette(QColor(243, 243, 246)));
        m_screen = new UninstallHomeViewController(&m_window);
        m_screen->resize(m_window.size());
        m_screen->setDelegate(&m_host);
        // The window has to be shown, because isVisible() on the warning is true only when its
        // ancestors are visible too.
        m_window.show();
    }
    // Both handlers are static and may hold lambdas that refer to this fixture or to a test's
    // local variables. Left installed, they would outlive what they refer to.
    void TearDown() override
    {
        OpenPanel::setResponder(nullptr);
        UninstallHomeViewController::setUrlStrHandler(nullptr);
    }

    // Presses "Proceed" and answers the open panel with `answer`.
    void chooseInPanel(const QStringList &answer)
    {
        // The answer is captured by value because the responder stays installed after this
        // function returns. An empty answer stands for a cancelled panel.
        OpenPanel::setResponder([this, answer](const OpenPanelOptions &options) {
            m_asked = options;
            ++m_panels;
            return answer;
        });
        QTest::mouseClick(m_screen->proceedButton(), Qt::LeftButton);
    }

    // Opens the defaults file through a new object instead of asking the shared one, so a bookmark
    // counts only once it has been written to disk.
    QByteArray storedBookmark() const { return UserDefaults(UserDefaults::standardFilePath()).dataForKey("searchLocationKey"); }

    QString m_home;
    QWidget m_window;
    // A child of the window, which deletes it.
    UninstallHomeViewController *m_screen = nullptr;
    Host m_host;
    OpenPanelOptions m_asked;
    int m_panels = 0;
};

TEST_F(UninstallHomeTest, ThePanelAsksForOneFolderStartingAtHome)
{
    chooseInPanel({});
    // An ASSERT, because without a panel m_asked would hold only default values.
    ASSERT_EQ(m_panels, 1);
    EXPECT_FALSE(m_asked.canChooseFiles);
    EXPECT_TRUE(m_asked.canChooseDirectories);
    EXPECT_FALSE(m_asked.allowsMultipleSelection);
    EXPECT_EQ(m_asked.directory, m_home);
    EXPECT_EQ(m_asked.prompt, "Confirm");
    ASSERT_TRUE(m_asked.shouldEnable);
    EXPECT_TRUE(m_asked.shouldEnable(m_home));
    EXPECT_FALSE(m_asked.shouldEnable(m_home + "/Documents"));
}

// A folder is accepted if it is the home folder or contains it. For a home of /a/b, the folders
// /a/b, /a and / pass, while /a/b/Documents and /a/bx fail. The last one shows that comparing the
// start of the text is not enough.
TEST_F(UninstallHomeTest, AcceptRuleDecidesTheAnswer)
{
    struct Case
    {
        QString name;
        QString chosen;
        bool accepted;
    };
    const QList<Case> cases = {
        {"the home folder", m_home, true},
        {"its parent", QFileInfo(m_home).absolutePath(), true},
        {"the root", "/", true},
        {"a subfolder", m_home + "/Documents", false},
        {"a sibling whose name begins like the home's", m_home + "x", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Clears what the previous case stored, since an old bookmark would make a refusal look
        // like a grant.
        UserDefaults::standard().clear();
        m_host.calls.clear();
        chooseInPanel({c.chosen});
        if (c.accepted) {
            EXPECT_EQ(m_host.calls, (QStringList{"finish", "success"}));
            EXPECT_FALSE(storedBookmark().isEmpty());
            EXPECT_TRUE(m_screen->warningText()->isHidden());
        } else {
            // A refusal makes this one call only; "finish" belongs to a grant.
            EXPECT_EQ(m_host.calls, QStringList{"failed"});
            EXPECT_TRUE(storedBookmark().isEmpty());
            EXPECT_TRUE(m_screen->warningText()->isVisible());
            EXPECT_EQ(m_screen->warningText()->text(), "Selection is not Home folder");
        }
    }
}

TEST_F(UninstallHomeTest, AGrantStoresTheBookmarkAndTellsTheApplicationBeforeTheHost)
{
    QStringList order;
    QString told;
    UninstallHomeViewController::setUrlStrHandler([&](const QString &url) {
        told = url;
        order << "url";
        // The bookmark is on disk before anyone is told.
        EXPECT_FALSE(storedBookmark().isEmpty());
    });
    // Writes to the same list as the URL handler, so the order between the handler and the
    // delegate can be compared.
    class OrderHost : public UninstallHomeDelegate
    {
    public:
        explicit OrderHost(QStringList &order)
            : m_order(order)
        { }
        void selectFileFinish() override { m_order << "finish"; }
        void selectFileSuccess() override { m_order << "success"; }
        QStringList &m_order;
    } host(order);
    m_screen->setDelegate(&host);

    chooseInPanel({m_home});
    EXPECT_EQ(order, (QStringList{"url", "finish", "success"}));
    // The handler receives a file URL as text, so it is turned back into a path before the
    // comparison.
    EXPECT_EQ(QUrl(told).toLocalFile(), m_home);
}

// Three rounds on one page: a cancel, a refusal and another cancel. The call list is not cleared
// in between, so the last check also shows that neither cancel told the host anything.
TEST_F(UninstallHomeTest, CancelOrRefusalStoresNothingAndARetryClearsTheWarning)
{
    chooseInPanel({});
    EXPECT_TRUE(m_host.calls.isEmpty());
    EXPECT_TRUE(storedBookmark().isEmpty());
    EXPECT_TRUE(m_screen->warningText()->isHidden());

    chooseInPanel({m_home + "/Documents"});
    EXPECT_TRUE(storedBookmark().isEmpty());
    EXPECT_TRUE(m_screen->warningText()->isVisible());
    ASSERT_TRUE(Settle::untilStill(&m_window)); // the warning faded in for the picture
    Screenshot::save(&m_window, "UninstallHomeViewController-refused.png", Screenshot::Taken::Now, Screenshot::Texts::NotJudged);

    // Opening the panel again takes the warning away, and cancelling leaves it away.
    chooseInPanel({});
    EXPECT_TRUE(m_screen->warningText()->isHidden());
    EXPECT_EQ(m_host.calls, QStringList{"failed"});
}

// Covers a grant and a refusal, as each reports to the delegate on its own path. Storing the
// bookmark and showing the warning must not depend on one being set.
TEST_F(UninstallHomeTest, WorksWithoutADelegate)
{
    m_screen->setDelegate(nullptr);
    chooseInPanel({m_home});
    EXPECT_FALSE(storedBookmark().isEmpty());
    chooseInPanel({"/nowhere/else"});
    EXPECT_TRUE(m_screen->warningText()->isVisible());
}

TEST_F(UninstallHomeTest, Screenshot)
{
    EXPECT_EQ(m_screen->desText()->text(), "Click \"Proceed\" to grant access to Home folder. Then click \"Confirm\" in the next window.");
    EXPECT_EQ(m_screen->buttonText()->text(), "Proceed");
    EXPECT_TRUE(Screenshot::save(&m_window, "UninstallHomeViewController.png", Screenshot::Taken::Now, Screenshot::Texts::NotJudged));
}

TEST_F(UninstallHomeTest, ShowsItsTextsInTheChosenLanguage)
{
    // The fixture's page was already built in English, so the test builds new pages to pick up the
    // stored language.
    UserDefaults::standard().setValue("LanguageSetting", "ja");
    UninstallHomeViewController japanese(&m_window);
    japanese.resize(m_window.size());
    EXPECT_EQ(japanese.buttonText()->text(), QString::fromUtf8("続行"));
    EXPECT_EQ(japanese.warningText()->text(), QString::fromUtf8("選択したのはホームフォルダではありません"));
    // Both pages fill the same window, so the first is hidden to keep it out of the picture. The
    // new one needs its own show(), because a child added to a visible window stays hidden until
    // then.
    m_screen->hide();
    japanese.show();
    Screenshot::save(&m_window, "UninstallHomeViewController-ja.png", Screenshot::Taken::Now, Screenshot::Texts::NotJudged);

    UserDefaults::standard().setValue("LanguageSetting", "zh-Hans");
    UninstallHomeViewController chinese;
    EXPECT_EQ(chinese.buttonText()->text(), QString::fromUtf8("继续"));
}

} // namespace
