#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "ShellFixture.h"
#include "TestBuildPaths.h"
#include "alias-shredder/ShredderQuitRecord.h"
#include "platform/QuitSignal.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/SystemTrayHost.h"
#include "public/LanguageSetting.h"
#include "shell/SingleInstance.h"
#include "shell/ToolCatalog.h"
#include "shell/UnfinishedWork.h"
#include "support/MoravelRun.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "vc/JoStatusItemPopup.h"
#include "vc/window/MainMenu.h"
#include "vc/window/MainWindow.h"
#include "vc/window/WindowButton.h"

namespace {

constexpr int quitWhenDone = 0;
constexpr int keepWorking = 1;

// A screen's work is held by the test: it runs from setIsDoing(true) until
// the test ends it, as a clean waiting on a slow disk would.
class QuitWhileWorkingTest : public ShellTest
{
protected:
    // Starts Moravel and the held work of the screen (made when needed).
    SpyScreen *startWork(int screenNumber)
    {
        if (!spy(screenNumber))
            delegate->getVC(ToolCatalog::toolForScreen(screenNumber));
        SpyScreen *screen = spy(screenNumber);
        EXPECT_NE(screen, nullptr);
        if (screen)
            screen->setIsDoing(true);
        return screen;
    }
    // Every alert is answered with `answer`, and recorded.
    void answerAlerts(int answer)
    {
        AlertPanel::setResponder([this, answer](const AlertRequest &request) {
            asked << request;
            return AlertResult{answer, false};
        });
    }
    void closeWindow() { QTest::mouseClick(delegate->window()->windowButtons().at(0), Qt::LeftButton); }
    // The next start of Moravel in the same home: the delegate goes (as with
    // a killed process, nothing is ended first) and a fresh one comes.
    void restart()
    {
        TearDown();
        spies.clear();
        created.clear();
        terminations = 0;
        asked.clear();
        // A fresh process has had no quit signal.
        QuitSignal::forgetForTests();
        SetUp();
    }
    // The next start in the same home, its alerts answered and kept in `asked`.
    void nextStart()
    {
        restart();
        answerAlerts(0);
        launch(true);
        QCoreApplication::processEvents();
    }

    QList<AlertRequest> asked;
};

QMessageBox *shownBox()
{
    QMessageBox *found = nullptr;
    (void)QTest::qWaitFor(
        [&found] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                    found = box;
            }
            return found != nullptr;
        },
        3000);
    return found;
}

// The start's notice as a person sees it: whole, pictured, then closed.
void fitAndCloseCutShortNotice(QMessageBox *notice, const char *what, const char *picture, const char *code)
{
    TextFit::expectFits(notice, QStringLiteral("%1, %2").arg(QString::fromLatin1(what), QString::fromLatin1(code)));
    Screenshot::save(
        notice, QStringLiteral("%1-%2.png").arg(QString::fromLatin1(picture), QString::fromLatin1(code)), Screenshot::Taken::Now);
    notice->buttons().value(0)->click();
    EXPECT_TRUE(QTest::qWaitFor([notice] { return !notice->isVisible(); }, 3000));
}

} // namespace

// Closing the window during a clean asks; "Quit When Done" hides the
// window and keeps this process, which still answers a later start: that
// start hands over to it and ends, the window comes back and the quit is off.
TEST_F(QuitWhileWorkingTest, ClosingDuringACleanLeavesOneMoravelThatALaterStartBringsBack)
{
    launch(true);
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    QObject::connect(&running, &SingleInstance::messageReceived, delegate.get(), &AppDelegate::handleInstanceMessage);
    SpyScreen *junk = startWork(ToolCatalog::SystemJunkScreen);
    answerAlerts(quitWhenDone);

    closeWindow();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().messageText, "Quit Moravel while it is still working?");
    EXPECT_TRUE(asked.first().informativeText.startsWith("System Junks has not finished yet."))
        << asked.first().informativeText.toStdString();
    EXPECT_EQ(asked.first().buttons, (QStringList{"Quit When Done", "Keep Working"}));
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(delegate->window()->isVisible());
    EXPECT_TRUE(delegate->quitPending());
    EXPECT_TRUE(running.isListening());

    // A later start of the same user: it finds this process's socket.
    QProcess second;
    QMap<QString, QString> sameUser;
    if (qEnvironmentVariableIsSet("TMPDIR"))
        sameUser.insert("TMPDIR", qEnvironmentVariable("TMPDIR"));
    MoravelRun::configure(second, TestEnvironment::home(), qEnvironmentVariable("XDG_RUNTIME_DIR"), sameUser);
    second.start(QStringLiteral(MORAVEL_EXECUTABLE), {});
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&second] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return delegate->window()->isVisible(); }, 5000));
    EXPECT_FALSE(delegate->quitPending());

    // The work ends with the window back: Moravel stays.
    junk->setIsDoing(false);
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(asked.size(), 1);
}

// A quit waiting for the work ends Moravel once the last tool is done, from
// the window's close and from the menu's Quit alike; "Keep Working" keeps
// the window and quits nothing.
TEST_F(QuitWhileWorkingTest, AQuitWaitsForTheLastToolOrIsDropped)
{
    struct Case
    {
        const char *name;
        bool fromMenu;
        int answer;
        bool windowStays;
        int terminationsAtTheEnd;
    };
    const Case cases[] = {
        {"close, quit when done", false, quitWhenDone, false, 1},
        {"menu quit, quit when done", true, quitWhenDone, false, 1},
        {"close, keep working", false, keepWorking, true, 0},
        {"menu quit, keep working", true, keepWorking, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        launch(true);
        SpyScreen *shredder = startWork(ToolCatalog::ShredderScreen);
        SpyScreen *duplicates = startWork(ToolCatalog::DuplicatesScreen);
        answerAlerts(c.answer);
        if (c.fromMenu)
            EXPECT_FALSE(delegate->requestQuit());
        else
            closeWindow();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked.first().informativeText.contains("Eraser")) << asked.first().informativeText.toStdString();
        EXPECT_TRUE(asked.first().informativeText.contains("Duplicates")) << asked.first().informativeText.toStdString();
        EXPECT_EQ(delegate->window()->isVisible(), c.windowStays);
        EXPECT_EQ(terminations, 0);

        // A second request while waiting is not asked again.
        delegate->requestQuit();
        EXPECT_EQ(terminations, 0);
        EXPECT_LE(asked.size(), c.windowStays ? 2 : 1);

        shredder->setIsDoing(false);
        EXPECT_EQ(terminations, 0) << "one tool still works";
        duplicates->setIsDoing(false);
        EXPECT_EQ(terminations, c.terminationsAtTheEnd);
    }
}

// A question left open names only the tools still at work, and once the
// last one ends it closes itself: the quit that was asked for goes on.
TEST_F(QuitWhileWorkingTest, AnOpenQuestionFollowsTheWorkAndClosesWhenItEnds)
{
    launch(true);
    AlertPanel::setResponder(nullptr);
    SpyScreen *old = startWork(ToolCatalog::LargeAndOldScreen);
    SpyScreen *duplicates = startWork(ToolCatalog::DuplicatesScreen);
    QString named;
    QString renamed;
    bool closedItself = false;
    QTimer::singleShot(0, [&] {
        QMessageBox *box = shownBox();
        ASSERT_NE(box, nullptr);
        named = box->informativeText();
        old->setIsDoing(false);
        renamed = box->informativeText();
        duplicates->setIsDoing(false);
        closedItself = QTest::qWaitFor([box] { return !box->isVisible(); }, 3000);
        if (!closedItself)
            box->buttons().value(1)->click(); // keep working, so the test goes on
    });
    EXPECT_TRUE(delegate->requestQuit());
    const QString oldName = ToolCatalog::screenTitleKey(ToolCatalog::LargeAndOldScreen);
    const QString duplicatesName = ToolCatalog::screenTitleKey(ToolCatalog::DuplicatesScreen);
    EXPECT_TRUE(named.contains(oldName)) << named.toStdString();
    EXPECT_FALSE(renamed.contains(oldName)) << renamed.toStdString();
    EXPECT_TRUE(renamed.contains(duplicatesName)) << renamed.toStdString();
    EXPECT_TRUE(closedItself);
    EXPECT_EQ(terminations, 1);
}

// With the menu-bar helper on, every quit that leaves Moravel running keeps
// its status item, the window the tray shows it in included (an XEmbed tray
// host's window, which Qt makes as a top-level widget of this name), and
// the window comes back from it.
TEST_F(QuitWhileWorkingTest, WithTheHelperOnEveryQuitThatKeepsMoravelKeepsTheStatusItem)
{
    enum How { MenuQuit, CtrlQ, PopupQuit };
    struct Case
    {
        const char *name;
        How how;
        bool working;
        bool windowStays;
    };
    const Case cases[] = {
        {"menu Quit, idle", MenuQuit, false, false},
        {"Ctrl+Q, idle", CtrlQ, false, false},
        {"menu Quit, during a scan", MenuQuit, true, false},
        {"Ctrl+Q, during a scan", CtrlQ, true, false},
        {"the popup's Quit, Keep Working", PopupQuit, true, true},
    };
    // A tray host is there: only its icon can bring the window back.
    SystemTrayHost::setProbe([] { return true; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        UserDefaults::standard().setBool("launchAssistant", false); // stored NO: helper on
        launch(true);
        delegate->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(delegate->window()));
        QWidget trayWindow(nullptr, Qt::Window | Qt::FramelessWindowHint);
        trayWindow.setObjectName(QStringLiteral("QSystemTrayIconSys"));
        trayWindow.resize(22, 22);
        trayWindow.show();
        if (c.working)
            startWork(ToolCatalog::LargeAndOldScreen);
        answerAlerts(keepWorking);

        switch (c.how) {
        case MenuQuit:
            delegate->menu()->quitItem->trigger();
            break;
        case CtrlQ:
            QTest::keyClick(delegate->window(), Qt::Key_Q, Qt::ControlModifier);
            break;
        case PopupQuit: {
            ASSERT_NE(delegate->statusItemPopup(), nullptr);
            auto *quit = delegate->statusItemPopup()->content()->findChild<QAbstractButton *>(QStringLiteral("exitButton"));
            ASSERT_NE(quit, nullptr);
            quit->click();
            break;
        }
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(terminations, 0);
        EXPECT_EQ(delegate->window()->isVisible(), c.windowStays);
        ASSERT_NE(delegate->statusItemPopup(), nullptr);
        EXPECT_TRUE(delegate->statusItemPopup()->isInStatusBar());
        EXPECT_TRUE(delegate->hasMenu());
        EXPECT_TRUE(trayWindow.isVisible()) << "the tray's window was hidden with the others";

        // Back from the item: the window, and the item still there.
        delegate->openMainWindow();
        EXPECT_TRUE(delegate->window()->isVisible());
        ASSERT_NE(delegate->statusItemPopup(), nullptr);
        EXPECT_TRUE(delegate->statusItemPopup()->isInStatusBar());
        EXPECT_TRUE(trayWindow.isVisible());
        EXPECT_EQ(terminations, 0);
    }
}

// Nothing asks where nothing would end: with the Trash watcher on the quit
// policy hides Moravel, the work goes on and its end quits nothing.
TEST_F(QuitWhileWorkingTest, AHidingQuitDoesNotAsk)
{
    UserDefaults::standard().setBool("supportOlderVersion", true);
    UserDefaults::standard().setBool("Kestrune", true);
    launch(true);
    SpyScreen *junk = startWork(ToolCatalog::SystemJunkScreen);
    answerAlerts(quitWhenDone);
    closeWindow();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(delegate->window()->isVisible());
    junk->setIsDoing(false);
    EXPECT_EQ(terminations, 0);
}

// A Moravel that ended during a clean (killed: nothing ran to its end) is
// named at the next start, once; one whose work ended says nothing.
TEST_F(QuitWhileWorkingTest, TheNextStartSaysWhichCleanWasCutShort)
{
    struct Case
    {
        int screen;
        const char *tool;
    };
    for (const Case &c : {Case{ToolCatalog::ShredderScreen, "Eraser"}, Case{ToolCatalog::DuplicatesScreen, "Duplicates"},
             Case{ToolCatalog::SystemJunkScreen, "System Junks"}}) {
        SCOPED_TRACE(c.tool);
        restart();
        launch(true);
        startWork(c.screen);
        EXPECT_EQ(UnfinishedWork::tools(), QStringList{c.tool});
        // Killed: the delegate goes without the work ending.
        nextStart();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first().messageText, QStringLiteral("Moravel ended before %1 had finished").arg(c.tool));
        EXPECT_TRUE(asked.first().informativeText.startsWith("A scan or clean was cut short"));

        // Told once; a clean that ends leaves nothing to tell.
        restart();
        answerAlerts(0);
        launch(true);
        startWork(c.screen)->setIsDoing(false);
        nextStart();
        EXPECT_TRUE(asked.isEmpty());
    }
}

// A quit signal during a clean: the page still ends it before Moravel quits,
// and its record stays when the signal cut the work short (a removal
// stopped, an act refused), so the next start tells; a clean the signal
// found on its last act, which ran to its end, leaves nothing to tell.
TEST_F(QuitWhileWorkingTest, ACleanAQuitSignalCutShortKeepsItsRecordAsItEnds)
{
    struct Case
    {
        const char *name;
        int screen;
        bool cutShort;
    };
    const Case cases[] = {
        {"duplicates, cut short", ToolCatalog::DuplicatesScreen, true},
        {"large and old, cut short", ToolCatalog::LargeAndOldScreen, true},
        {"eraser, cut short", ToolCatalog::ShredderScreen, true},
        {"duplicates, run to its end", ToolCatalog::DuplicatesScreen, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        launch(true);
        SpyScreen *screen = startWork(c.screen);
        ASSERT_NE(screen, nullptr);
        const QString tool = ToolCatalog::screenTitleKey(c.screen);
        QuitSignal::receiveForTests();
        // The engine's next removal looks at the signal and stops.
        if (c.cutShort) {
            EXPECT_TRUE(QuitSignal::stopsWork());
        }
        screen->setIsDoing(false);
        EXPECT_EQ(UnfinishedWork::tools(), c.cutShort ? QStringList{tool} : QStringList{});

        // The process ended; the next start.
        nextStart();
        if (!c.cutShort) {
            EXPECT_TRUE(asked.isEmpty());
            continue;
        }
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first().messageText, QStringLiteral("Moravel ended before %1 had finished").arg(tool));
    }
}

// What a shred cut short by a quit signal destroyed is named at the next
// start, in place of the guess that items may be left; beside another tool's
// cut-short clean both are said. A record of a shred that was not cut short
// says nothing.
TEST_F(QuitWhileWorkingTest, TheNextStartNamesWhatAShredCutShortDestroyed)
{
    using Item = ShredderQuitRecord::Item;
    const QString chosen = TestEnvironment::home() + "/Secret/letter.txt";
    const QString folder = TestEnvironment::home() + "/Secret/Drafts";
    struct Case
    {
        const char *name;
        QStringList tools;
        QList<Item> shredded;
        QStringList said;
        QStringList notSaid;
    };
    const QString heading = "These items were shredded before Moravel ended; the others are as they were:";
    const QString guess = "some items may be left as they were";
    const QString bullet = QString(QChar(0x2022)) + " ";
    const Case cases[] = {
        {"a file and part of a folder", {"Eraser"}, {{chosen, true, 1}, {folder, false, 12}},
            {heading, bullet + chosen, bullet + folder + " (only 12 of its files; the rest is as it was)"}, {guess}},
        {"nothing yet", {"Eraser"}, {}, {"Nothing had been shredded yet: every item chosen is as it was."}, {guess, heading}},
        {"beside another clean", {"Duplicates", "Eraser"}, {{chosen, true, 1}}, {heading, guess}, {}},
        {"a shred not cut short", {}, {{chosen, true, 1}}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        for (const QString &tool : c.tools)
            UnfinishedWork::began(tool);
        ASSERT_TRUE(ShredderQuitRecord::write(c.shredded));
        answerAlerts(0);
        launch(true);
        QCoreApplication::processEvents();
        // Taken once, either way.
        EXPECT_FALSE(QFile::exists(ShredderQuitRecord::path()));
        if (c.said.isEmpty()) {
            EXPECT_TRUE(asked.isEmpty());
            continue;
        }
        ASSERT_EQ(asked.size(), 1);
        const QString text = asked.first().informativeText;
        for (const QString &said : c.said)
            EXPECT_TRUE(text.contains(said)) << said.toStdString() << "\n" << text.toStdString();
        for (const QString &notSaid : c.notSaid)
            EXPECT_FALSE(text.contains(notSaid)) << notSaid.toStdString() << "\n" << text.toStdString();
    }
}

// A Moravel ended during a scan (a log-out) changed nothing: the next start
// says nothing of items that may be left, while a clean cut short beside
// that scan is still named, alone.
TEST_F(QuitWhileWorkingTest, AScanCutShortIsNeverToldAsACleanCutShort)
{
    struct Case
    {
        const char *name;
        bool withClean;
    };
    for (const Case &c : {Case{"a scan alone", false}, Case{"a scan beside a clean", true}}) {
        SCOPED_TRACE(c.name);
        restart();
        launch(true);
        if (!spy(ToolCatalog::DuplicatesScreen))
            delegate->getVC(ToolCatalog::toolForScreen(ToolCatalog::DuplicatesScreen));
        ASSERT_NE(spy(ToolCatalog::DuplicatesScreen), nullptr);
        spy(ToolCatalog::DuplicatesScreen)->setIsDoing(true, ToolBaseViewController::Work::Scan);
        if (c.withClean)
            startWork(ToolCatalog::SystemJunkScreen);
        EXPECT_EQ(UnfinishedWork::tools(), c.withClean ? QStringList{"System Junks"} : QStringList{});
        // Killed: the delegate goes without the work ending.
        nextStart();
        if (!c.withClean) {
            EXPECT_TRUE(asked.isEmpty());
            continue;
        }
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first().messageText, QStringLiteral("Moravel ended before System Junks had finished"));
    }
}

// The question and the notice as a person sees them, in each language.
TEST_F(QuitWhileWorkingTest, TheQuestionAndTheNoticeFitInEveryLanguage)
{
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        restart();
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
        AlertPanel::setResponder(nullptr);
        PainterWarnings painter;
        launch(true);
        startWork(ToolCatalog::ShredderScreen);
        startWork(ToolCatalog::DuplicatesScreen);

        // The question is modal: looked at and answered from inside its loop.
        bool seen = false;
        QTimer::singleShot(0, [&seen, code] {
            QMessageBox *box = shownBox();
            ASSERT_NE(box, nullptr);
            seen = true;
            TextFit::expectFits(box, QStringLiteral("quit question, %1").arg(code));
            if (QString::fromLatin1(code) != "en") {
                EXPECT_FALSE(box->text().contains("still working")) << "untranslated";
            }
            Screenshot::save(box, QStringLiteral("quit-while-working-%1.png").arg(code), Screenshot::Taken::Now);
            box->buttons().value(1)->click(); // keep working
        });
        closeWindow();
        EXPECT_TRUE(seen);
        EXPECT_TRUE(delegate->window()->isVisible());

        // Killed now; the next start tells.
        restart();
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
        AlertPanel::setResponder(nullptr);
        launch(true);
        QMessageBox *notice = shownBox();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->text().contains(LanguageSetting::localizedString("Eraser"))) << notice->text().toStdString();
        TextFit::expectFits(notice, QStringLiteral("cut-short notice, %1").arg(code));
        Screenshot::save(notice, QStringLiteral("work-cut-short-%1.png").arg(code), Screenshot::Taken::Now);
        notice->buttons().value(0)->click();
        EXPECT_TRUE(QTest::qWaitFor([notice] { return !notice->isVisible(); }, 3000));
        painter.expectNone("quit question and cut-short notice");
    }
}

// The account of a shred cut short as a person sees it, in each language.
TEST_F(QuitWhileWorkingTest, TheShredAccountFitsInEveryLanguage)
{
    const QString secret = TestEnvironment::home() + "/Secret";
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        restart();
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
        AlertPanel::setResponder(nullptr);
        PainterWarnings painter;
        UnfinishedWork::began("Eraser");
        ASSERT_TRUE(ShredderQuitRecord::write({{secret + "/letter.txt", true, 1}, {secret + "/Drafts", false, 12}}));
        launch(true);
        QMessageBox *notice = shownBox();
        ASSERT_NE(notice, nullptr);
        const QString text = notice->informativeText();
        EXPECT_TRUE(
            text.contains(LanguageSetting::localizedString("These items were shredded before Moravel ended; the others are as they were:")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(secret + "/Drafts")) << text.toStdString();
        if (QString::fromLatin1(code) != "en") {
            EXPECT_FALSE(text.contains("shredded")) << "untranslated: " << text.toStdString();
        }
        fitAndCloseCutShortNotice(notice, "shred account", "shred-cut-short", code);
        painter.expectNone("shred account notice");
    }
}

// Two notices of the Trash watcher clean at once: the record and the work a
// quit waits for stay until the last of the two removals returns, so a quit
// asked meanwhile ends Moravel only then.
TEST_F(QuitWhileWorkingTest, OverlappingWatcherCleansKeepTheRecordUntilTheLastEnds)
{
    launch(true);
    answerAlerts(quitWhenDone);
    delegate->trashWatcherCleanChanged(true);
    delegate->trashWatcherCleanChanged(true);
    EXPECT_FALSE(delegate->requestQuit());
    ASSERT_EQ(asked.size(), 1);

    delegate->trashWatcherCleanChanged(false);
    EXPECT_EQ(UnfinishedWork::tools(), QStringList{"Uninstaller"});
    EXPECT_EQ(delegate->busyTools(), QStringList{"Uninstaller"});
    EXPECT_EQ(terminations, 0) << "the second clean still removes";

    delegate->trashWatcherCleanChanged(false);
    EXPECT_TRUE(UnfinishedWork::tools().isEmpty());
    EXPECT_TRUE(delegate->busyTools().isEmpty());
    EXPECT_EQ(terminations, 1);
}

// A deletion of applications cut short (a log-out, a kill) may leave one
// part removed under its name: the next start names each that is still
// there as maybe partly removed, and not one that went whole.
TEST_F(QuitWhileWorkingTest, TheNextStartNamesAnApplicationADeletionCutShortMayHavePartlyRemoved)
{
    const QString heading = "Moravel was deleting these applications and folders when it ended, so each may be partly removed";
    const QString kept = TestEnvironment::home() + "/Applications/Writer.app";
    const QString gone = TestEnvironment::home() + "/Applications/Gone.app";
    for (const int screenNumber : {int(ToolCatalog::UninstallerScreen), int(ToolCatalog::AdwareScreen)}) {
        const QString tool = ToolCatalog::screenTitleKey(screenNumber);
        SCOPED_TRACE(tool.toStdString());
        restart();
        QDir().mkpath(kept + "/Contents/MacOS");
        launch(true);
        startWork(screenNumber);
        UnfinishedWork::deleting(tool, {kept, gone});
        // Killed: the delegate goes without the work ending.
        nextStart();
        ASSERT_EQ(asked.size(), 1);
        const QString text = asked.first().informativeText;
        EXPECT_TRUE(text.contains(heading)) << text.toStdString();
        EXPECT_TRUE(text.contains(QString(QChar(0x2022)) + " " + kept)) << text.toStdString();
        EXPECT_FALSE(text.contains(gone)) << text.toStdString();
    }
}

// The applications a deletion cut short may have left partly removed, as a
// person sees them named, in each language.
TEST_F(QuitWhileWorkingTest, ThePartlyRemovedApplicationsFitInEveryLanguage)
{
    const QString writer = TestEnvironment::home() + "/Applications/Writer.app";
    const QString heading = "Moravel was deleting these applications and folders when it ended, so each may be partly removed: some of "
                            "its files gone, the rest still under its name. Scan again to remove the rest:";
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        restart();
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
        AlertPanel::setResponder(nullptr);
        PainterWarnings painter;
        QDir().mkpath(writer + "/Contents");
        UnfinishedWork::began("Uninstaller");
        UnfinishedWork::deleting("Uninstaller", {writer});
        launch(true);
        QMessageBox *notice = shownBox();
        ASSERT_NE(notice, nullptr);
        const QString text = notice->informativeText();
        EXPECT_TRUE(text.contains(LanguageSetting::localizedString(heading))) << text.toStdString();
        EXPECT_TRUE(text.contains(writer)) << text.toStdString();
        if (QString::fromLatin1(code) != "en") {
            EXPECT_FALSE(text.contains("partly removed")) << "untranslated: " << text.toStdString();
        }
        fitAndCloseCutShortNotice(notice, "partly removed applications", "partly-removed", code);
        painter.expectNone("partly removed applications notice");
    }
}
