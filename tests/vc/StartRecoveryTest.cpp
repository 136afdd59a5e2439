#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <unistd.h>

#include "ShellFixture.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/PrivateNames.h"
#include "platform/UserDefaults.h"
#include "shell/InstanceMessage.h"
#include "shell/ToolCatalog.h"
#include "shell/UnfinishedWork.h"
#include "support/LeftByAKill.h"
#include "support/LeftPrivateNames.h"
#include "support/PainterWarnings.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "uninstaller/KestruneInstaller.h"
#include "vc/StartRecovery.h"
#include "vc/window/FinishingWorkPanel.h"
#include "vc/window/MainWindow.h"

namespace {

// Files of a few bytes, written the quick way: the fixture is their number.
void writeManyRecoveryFiles(const QString &folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QByteArray path = FileName::encode(folder + QStringLiteral("/part-%1.txt").arg(i));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << path.constData();
        ASSERT_EQ(::write(fd, "part", 4), 4);
        ::close(fd);
    }
}

// The start's recovery waits at its first step until the test lets it go.
class StartRecoveryTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A start over (a language) begins held again.
        open.tryAcquire(open.available());
        reached.tryAcquire(reached.available());
        StartRecovery::setBeforeForTests([this] {
            reached.release();
            open.acquire();
        });
    }
    void TearDown() override
    {
        // Never left holding: the delegate waits for the recovery as it goes.
        open.release(1000);
        ShellTest::TearDown();
        StartRecovery::setBeforeForTests({});
        KestruneInstaller::shareKestrune()->uninstall();
    }
    // A move of a folder of `files` files into the Trash, killed once its
    // whole copy had the folder's name there; the copy's path.
    QString moveCutShort(int files)
    {
        const QString project = TestEnvironment::home() + "/Downloads/Project";
        writeManyRecoveryFiles(project, files);
        QDir().mkpath(FileRemover::trashPath());
        return LeftByAKill::copiedAndNamed(project, FileRemover::trashPath());
    }
    // Starts Moravel with its alerts answered into `asked`; true once the
    // recovery is held on its thread.
    bool startHeld()
    {
        answerAlerts(&asked);
        launchLeavingRecovery(true);
        return reached.tryAcquire(1, 10000);
    }
    bool recoveryEnds()
    {
        open.release();
        return QTest::qWaitFor([this] { return !delegate->startRecovery()->running(); }, 120000);
    }

    QSemaphore reached;
    QSemaphore open;
    QList<AlertRequest> asked;
};

} // namespace

// A start after a kill that left a move of 50,000 files half done: the
// window is there and answers while the recovery runs on its own thread; a
// panel over its pages says that earlier work is being finished, and no
// notice comes yet. Once the recovery ends the panel goes and the notice
// tells what it did: the move is finished, the whole folder in the Trash.
TEST_F(StartRecoveryTest, AStartWithABigMoveLeftAnswersAtOnceAndTellsWhenTheMoveIsFinished)
{
    const QString copy = moveCutShort(50000);
    ASSERT_TRUE(startHeld()) << "the recovery never began";

    EXPECT_TRUE(delegate->startRecovery()->running());
    EXPECT_TRUE(delegate->window()->isVisible());
    bool answered = false;
    QTimer::singleShot(0, delegate.get(), [&answered] { answered = true; });
    EXPECT_TRUE(QTest::qWaitFor([&answered] { return answered; }, 2000)) << "the event loop is not running";
    auto *panel = qobject_cast<FinishingWorkPanel *>(delegate->window()->overlay());
    ASSERT_NE(panel, nullptr) << "nothing lies over the pages";
    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->revealed(); }, 5000));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->title()->isVisible());
    EXPECT_EQ(panel->title()->text(), "Finishing earlier work");
    EXPECT_TRUE(panel->detail()->text().contains("The tools open when this is done.")) << panel->detail()->text().toStdString();
    EXPECT_FALSE(delegate->viewMenuItem()->isEnabled());
    EXPECT_TRUE(asked.isEmpty()) << asked.value(0).informativeText.toStdString();

    ASSERT_TRUE(recoveryEnds()) << "the recovery never ended";
    EXPECT_EQ(delegate->window()->overlay(), nullptr);
    EXPECT_TRUE(delegate->viewMenuItem()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !asked.isEmpty(); }, 5000)) << "no notice";
    const QString text = asked.first().informativeText;
    EXPECT_TRUE(text.contains("Moravel finished it, so these items are in the Trash:")) << text.toStdString();
    EXPECT_TRUE(text.contains(copy)) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(TestEnvironment::home() + "/Downloads/Project"));
    EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home() + "/Downloads").isEmpty());
    EXPECT_EQ(QDir(copy).entryList(QDir::Files).size(), 50000);
}

// What could act on the names the recovery is putting back waits for its
// end: the Trash watcher starts, and paths handed over by the file manager
// reach their tool, only then.
TEST_F(StartRecoveryTest, TheTrashWatcherAndAFileManagersPathsWaitForTheRecovery)
{
    UserDefaults::standard().setBool("supportOlderVersion", true);
    UserDefaults::standard().setBool("Kestrune", true);
    moveCutShort(3);
    ASSERT_TRUE(startHeld()) << "the recovery never began";
    const QStringList paths{TestEnvironment::home() + "/Documents/letter.txt"};
    delegate->handleInstanceMessage(InstanceMessage(InstanceMessage::shredderVerb, paths));
    QCoreApplication::processEvents();
    EXPECT_FALSE(KestruneInstaller::shareKestrune()->isInstalled());
    EXPECT_TRUE(spy(ToolCatalog::ShredderScreen) == nullptr || spy(ToolCatalog::ShredderScreen)->added.isEmpty());

    ASSERT_TRUE(recoveryEnds()) << "the recovery never ended";
    EXPECT_TRUE(KestruneInstaller::shareKestrune()->isInstalled());
    ASSERT_NE(spy(ToolCatalog::ShredderScreen), nullptr);
    EXPECT_EQ(spy(ToolCatalog::ShredderScreen)->added, paths);
}

// A quit during the recovery hides the window and ends Moravel once the
// recovery is done, leaving the notice of the clean cut short to the next
// start, which tells it.
TEST_F(StartRecoveryTest, AQuitDuringTheRecoveryWaitsForItsEndAndLeavesTheNoticeToTheNextStart)
{
    UnfinishedWork::began("Duplicates");
    moveCutShort(3);
    ASSERT_TRUE(startHeld()) << "the recovery never began";

    delegate->requestQuit();
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(delegate->window()->isVisible());

    ASSERT_TRUE(recoveryEnds()) << "the recovery never ended";
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(asked.isEmpty()) << asked.value(0).informativeText.toStdString();
    EXPECT_EQ(UnfinishedWork::tools(), QStringList{"Duplicates"});
}

// The panel as a person sees it while earlier work is finished, in each
// language: its texts whole within the window.
TEST_F(StartRecoveryTest, ThePanelFitsInEveryLanguage)
{
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        TearDown();
        SetUp();
        QDir(TestEnvironment::home()).removeRecursively();
        QDir(PrivateNames::folder()).removeRecursively();
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
        PainterWarnings painter;
        moveCutShort(3);
        ASSERT_TRUE(startHeld()) << "the recovery never began";
        auto *panel = qobject_cast<FinishingWorkPanel *>(delegate->window()->overlay());
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->revealed(); }, 5000));
        if (QString::fromLatin1(code) != "en") {
            EXPECT_FALSE(panel->detail()->text().contains("earlier")) << "untranslated";
        }
        TextFit::expectFits(panel, QStringLiteral("finishing earlier work, %1").arg(code));
        saveScreenshot(QStringLiteral("finishing-earlier-work-%1.png").arg(code));
        ASSERT_TRUE(recoveryEnds()) << "the recovery never ended";
        painter.expectNone("finishing earlier work panel");
    }
}
