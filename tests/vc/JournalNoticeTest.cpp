#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ShellFixture.h"
#include "platform/PrivateNames.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "support/LeftByAKill.h"
#include "support/LeftPrivateNames.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TextFit.h"
#include "support/ToolScreenTest.h"
#include "vc/AlreadyRunningAlert.h"
#include "vc/JournalUnavailableAlert.h"
#include "vc/QuitWhileWorking.h"
#include "vc/window/MainWindow.h"

namespace {

using JournalNoticeTest = ShellTest;

void setLanguage(const char *code)
{
    UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
}

// Looks at the box shown now and closes it with its first button.
void checkAndClose(const QString &what, const char *code)
{
    QMessageBox *box = ToolScreenTest::shownAlert();
    ASSERT_NE(box, nullptr) << what.toStdString();
    TextFit::expectFits(box, QStringLiteral("%1, %2").arg(what, QString::fromLatin1(code)));
    Screenshot::save(box, QStringLiteral("%1-%2.png").arg(what, QString::fromLatin1(code)), Screenshot::Taken::Now);
    box->buttons().value(0)->click();
}

} // namespace

// A start after a kill tells, besides what was cut short: which items still
// wait under a private name and where, which move it finished (the item is
// in the Trash, none of it left under its name), and which record was kept
// aside. Each is named by its path.
TEST_F(JournalNoticeTest, TheStartNamesWhatWaitsWhatItMovedToTheTrashAndWhatWasKeptAside)
{
    const QString home = TestEnvironment::home();
    const QString app = home + "/Library/Caches/com.example.app";
    const QString waiting = app + "/data.bin";
    TestFiles::write(waiting, "data");
    const QString hidden = LeftByAKill::hidden(waiting);
    ASSERT_EQ(::rename(QFile::encodeName(app).constData(), QFile::encodeName(app + "-moved").constData()), 0);

    const QString video = home + "/Downloads/Holiday-video.mov";
    TestFiles::write(video, "video");
    QDir().mkpath(home + "/.Trash");
    const QString copy = LeftByAKill::copiedAndNamed(video, home + "/.Trash");

    TestFiles::write(PrivateNames::folder() + "/0123.record", "hidden\n1 2\n");

    const QList<AlertRequest> asked = launchAnsweringAlerts();
    ASSERT_EQ(asked.size(), 1);
    const QString text = asked.first().informativeText;
    EXPECT_TRUE(text.startsWith("A scan or clean was cut short, so some items may be left as they were.")) << text.toStdString();
    // Its folder was renamed beside itself: named where it is now.
    EXPECT_TRUE(text.contains(
        QStringLiteral("%1, now at %2 (its folder was renamed)").arg(waiting, app + "-moved/" + QFileInfo(hidden).fileName())))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Moravel finished it, so these items are in the Trash:")) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("%1, now %2").arg(video, copy))) << text.toStdString();
    EXPECT_TRUE(text.contains(PrivateNames::folder() + "/kept/0123.record")) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(video));
    EXPECT_TRUE(LeftPrivateNames::under(home + "/Downloads").isEmpty());
    EXPECT_EQ(TestFiles::read(copy), "video");
}

// The notice with all it can say, and the alert of a start that finds
// another Moravel owning the journal, as a person sees them in each language.
TEST_F(JournalNoticeTest, TheNoticesFitInEveryLanguage)
{
    const QString home = TestEnvironment::home();
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        TearDown();
        SetUp();
        QDir(home).removeRecursively();
        QDir(PrivateNames::folder()).removeRecursively();
        setLanguage(code);
        // The real boxes, as a person sees them.
        AlertPanel::setResponder(nullptr);
        PainterWarnings painter;
        const QString app = home + "/Library/Caches/com.example.app";
        for (int i = 0; i < 7; ++i) {
            const QString item = app + QStringLiteral("/part %1.bin").arg(i);
            TestFiles::write(item, "data");
            LeftByAKill::hidden(item);
        }
        ASSERT_EQ(::rename(QFile::encodeName(app).constData(), QFile::encodeName(app + "-moved").constData()), 0);
        TestFiles::write(home + "/Downloads/Holiday-video.mov", "video");
        QDir().mkpath(home + "/.Trash");
        LeftByAKill::copiedAndNamed(home + "/Downloads/Holiday-video.mov", home + "/.Trash");
        TestFiles::write(PrivateNames::folder() + "/0123.record", "");

        launch(true);
        QMessageBox *notice = ToolScreenTest::shownAlert();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->informativeText().contains(
            StringAddition::stringWithFormat(LanguageSetting::localizedString("and %@ more"), {QStringLiteral("2")})))
            << notice->informativeText().toStdString();
        checkAndClose(QStringLiteral("private-names-notice"), code);

        QTimer::singleShot(0, [code] { checkAndClose(QStringLiteral("already-running"), code); });
        EXPECT_EQ(AlreadyRunningAlert::show(), AlreadyRunningAlert::exitCode);

        JournalUnavailableAlert::show(delegate->window(), EROFS);
        checkAndClose(QStringLiteral("journal-unavailable"), code);
        painter.expectNone("start notices");
    }
}

// Asked while another Moravel owns the journal, the start says so in an
// alert and answers the code it ends with.
TEST_F(JournalNoticeTest, AStartThatCannotOwnTheJournalSaysSo)
{
    QList<AlertRequest> asked;
    answerAlerts(&asked);
    EXPECT_EQ(AlreadyRunningAlert::show(), 3);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().messageText, "Moravel is already running");
    EXPECT_TRUE(asked.first().informativeText.contains("This one ends without touching anything."));
    EXPECT_EQ(asked.first().buttons, QStringList{"OK"});
}

// A waiting item is named by the start that first finds it waiting, where
// it is now (its folder was renamed), and not by the next start, which has
// nothing new to say and shows no notice.
TEST_F(JournalNoticeTest, AWaitingItemIsNamedByTheFirstStartsNoticeNotByTheSeconds)
{
    const QString caches = TestEnvironment::home() + "/Library/Caches";
    const QString item = caches + "/Project/a.txt";
    TestFiles::write(item, "data");
    const QString hidden = QFileInfo(LeftByAKill::hidden(item)).fileName();
    ASSERT_EQ(::rename(QFile::encodeName(caches + "/Project").constData(), QFile::encodeName(caches + "/Project-2024").constData()), 0);
    QList<AlertRequest> asked;
    answerAlerts(&asked);

    QuitWhileWorking::tellCutShort(nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().informativeText.contains(
        QStringLiteral("%1, now at %2 (its folder was renamed)").arg(item, caches + "/Project-2024/" + hidden)))
        << asked.first().informativeText.toStdString();

    asked.clear();
    QuitWhileWorking::tellCutShort(nullptr);
    EXPECT_TRUE(asked.isEmpty()) << asked.value(0).informativeText.toStdString();
    EXPECT_EQ(TestFiles::read(caches + "/Project-2024/" + hidden), "data");
}

// A start whose journal cannot be used (here a link where its folder goes)
// puts nothing back and says which folder and why, instead of the notice.
TEST_F(JournalNoticeTest, AStartWhoseJournalCannotBeUsedSaysWhichFolderAndWhy)
{
    const QString item = TestEnvironment::home() + "/Library/Caches/com.example.app/data.bin";
    TestFiles::write(item, "data");
    LeftByAKill::hidden(item);
    const QString journal = PrivateNames::folder();
    const QString real = TestEnvironment::root() + "/journal-elsewhere";
    QDir().rename(journal, real);
    ASSERT_TRUE(QFile::link(real, journal));
    QList<AlertRequest> asked;
    answerAlerts(&asked);

    QuitWhileWorking::tellCutShort(nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().messageText, "Moravel cannot write down what it cleans");
    const QString text = asked.first().informativeText;
    EXPECT_TRUE(text.contains(journal + ",")) << text.toStdString();
    EXPECT_TRUE(text.contains("a link or a file stands where Moravel keeps its records (Not a directory)")) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(item));
    QFile::remove(journal);
    QDir().rename(real, journal);
}

// A move whose copy the start cannot tell (its Trash disk came back under
// another number) leaves the original under its private name: the notice
// names both places and never says the items are back under their names.
TEST_F(JournalNoticeTest, AMoveTheStartCannotTellIsNotSaidToBeBackUnderItsName)
{
    const QString hidden = TestEnvironment::home() + "/Projects/.moravel-hidden";
    const QString copy = TestEnvironment::home() + "/.Trash/Project";
    PrivateNames::Recovery recovery;
    recovery.lines << QStringLiteral("%1 stays as %2 until a later start").arg(TestEnvironment::home() + "/Projects/Project", hidden);
    recovery.inBothPlaces.append({hidden, copy});
    QList<AlertRequest> asked;
    answerAlerts(&asked);

    QuitWhileWorking::tellRecovered(nullptr, recovery);
    ASSERT_EQ(asked.size(), 1);
    const QString text = asked.first().informativeText;
    EXPECT_FALSE(text.contains("back under")) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("%1 and %2").arg(hidden, copy))) << text.toStdString();
}
