/*
 * Drives the language chooser with mouse clicks and checks which row is marked, what gets stored
 * and whether the application starts itself again. The fixture swaps the alert, the launcher and
 * the terminator for lambdas that write into its fields, so the real launch and quit stay out of
 * the test run. A test sets answer and launchSucceeds before the click they should affect, then
 * reads the recorded alerts and counters. The relaunch comes some time after the click, so those
 * tests run the event loop until it has happened or its time has passed.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "public/LanguageSetting.h"
#include "public/QtTranslations.h"
#include "shell/SingleInstance.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "vc/LanguageSettingVC.h"

namespace {

class LanguageChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The stored language is shared by the whole process, so a choice left by an earlier test
        // would mark a row here.
        UserDefaults::standard().clear();
        AlertPanel::setResponder([this](const AlertRequest &request) {
            alerts.append(request);
            return AlertResult{answer, false};
        });
        // Attempts are counted before the outcome is decided, so a refused start still shows in
        // attempts while launched stays empty.
        LanguageSetting::setLauncher([this](const QString &program, const QStringList &) {
            ++attempts;
            if (launchSucceeds)
                launched.append(program);
            return launchSucceeds;
        });
        LanguageSetting::setTerminator([this] { ++terminations; });
    }
    void TearDown() override
    {
        // The lambdas capture this fixture, which is destroyed after the test; left installed,
        // they would write into a dead object.
        AlertPanel::setResponder(nullptr);
        LanguageSetting::setLauncher({});
        LanguageSetting::setTerminator({});
        LanguageSetting::setRelaunchHandOver({});
        UserDefaults::standard().clear();
    }

    QList<AlertRequest> alerts;
    // Index of the alert button to press: 0 is "Restart Moravel", 1 is "Cancel". Tests that leave
    // it alone therefore confirm the restart.
    int answer = 0;
    QStringList launched;
    bool launchSucceeds = true;
    int attempts = 0;
    int terminations = 0;
};

TEST_F(LanguageChooserTest, WithoutAStoredChoiceNoRowIsMarked)
{
    LanguageSettingVC chooser;
    for (const char *code : {"en", "ja", "zh-Hans"})
        EXPECT_FALSE(chooser.isMarked(QString::fromLatin1(code))) << code;
    // With nothing stored and no row clicked there is no language to apply, so the button stays
    // off until the first click.
    EXPECT_FALSE(chooser.chooseButton()->isEnabled());
    QTest::mouseClick(chooser.rowView("ja"), Qt::LeftButton);
    EXPECT_TRUE(chooser.isMarked("ja"));
    EXPECT_EQ(chooser.chooseLanguage(), "ja");
    EXPECT_TRUE(chooser.chooseButton()->isEnabled());
    // A second click moves the mark instead of adding one: "en" becomes marked and "ja" loses it.
    QTest::mouseClick(chooser.rowView("en"), Qt::LeftButton);
    EXPECT_TRUE(chooser.isMarked("en"));
    EXPECT_FALSE(chooser.isMarked("ja"));
}

TEST_F(LanguageChooserTest, TheStoredChoiceIsMarkedAndAnUnknownOneStillOffered)
{
    UserDefaults::standard().setValue("LanguageSetting", "ja");
    EXPECT_TRUE(LanguageSettingVC().isMarked("ja"));

    // "fr" has no row of its own, yet it counts as a choice: no row is marked, but the button is
    // on and chooseLanguage() returns it unchanged.
    UserDefaults::standard().setValue("LanguageSetting", "fr");
    LanguageSettingVC chooser;
    for (const char *code : {"en", "ja", "zh-Hans"})
        EXPECT_FALSE(chooser.isMarked(QString::fromLatin1(code))) << code;
    EXPECT_TRUE(chooser.chooseButton()->isEnabled());
    EXPECT_EQ(chooser.chooseLanguage(), "fr");
}

TEST_F(LanguageChooserTest, ChoosingChineseStoresItAndStartsMoravelAgain)
{
    // A listening instance must exist before the restart, since the test follows what becomes of
    // its socket.
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    LanguageSettingVC chooser;
    chooser.show();
    QSignalSpy confirmed(&chooser, &LanguageSettingVC::restartConfirmed);
    Screenshot::save(&chooser, "language-chooser.png", Screenshot::Taken::Now);

    QTest::mouseClick(chooser.rowView("zh-Hans"), Qt::LeftButton);
    QTest::mouseClick(chooser.chooseButton(), Qt::LeftButton);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].messageText, "Restart Moravel");
    EXPECT_EQ(alerts[0].informativeText, "Moravel needs to be restarted to change the language.");
    EXPECT_EQ(alerts[0].buttons, (QStringList{"Restart Moravel", "Cancel"}));
    EXPECT_EQ(confirmed.count(), 1);
    // Reads through a second UserDefaults opened on the standard file, so the choice must already
    // be on disk, where a new process can find it.
    EXPECT_EQ(UserDefaults(UserDefaults::standardFilePath()).stringForKey("LanguageSetting"), "zh-Hans");
    // Texts change as soon as the choice is confirmed, before the relaunch.
    EXPECT_EQ(LanguageSetting::localizedString("Cancel"), QString::fromUtf8("取消"));
    // The socket stays this instance's until the process ends.
    EXPECT_TRUE(running.isListening());

    // The launch is delayed by about a second, so the test waits up to five for it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !launched.isEmpty(); }, 5000));
    EXPECT_EQ(launched, QStringList{QCoreApplication::applicationFilePath()});
    // The quit is not waited for separately: it must have been asked for by the time the launch is
    // seen, and just once.
    EXPECT_EQ(terminations, 1);
    // Meanwhile a later start gets no answer: it waits for the new instance.
    EXPECT_TRUE(running.isListening());
    EXPECT_TRUE(running.isHandingOver());
}

// A restart whose new process cannot start leaves this one running, and it
// must still be the one instance: the socket stays and answers again.
TEST_F(LanguageChooserTest, ARestartThatCannotStartKeepsTheSocket)
{
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    // Set before the click, because the launcher reads it when the delayed start comes.
    launchSucceeds = false;
    LanguageSettingVC chooser;
    QTest::mouseClick(chooser.rowView("ja"), Qt::LeftButton);
    QTest::mouseClick(chooser.chooseButton(), Qt::LeftButton);
    // Waits on attempts and not on launched, which stays empty when the start is refused.
    ASSERT_TRUE(QTest::qWaitFor([this] { return attempts > 0; }, 5000));
    ASSERT_EQ(attempts, 1);
    // Time for a wrong quit to come, which must not.
    QTest::qWait(50);
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(running.isListening());
    // The hand-over has to be withdrawn after the failed start; otherwise later starts would go on
    // waiting for an instance that never comes.
    EXPECT_FALSE(running.isHandingOver());
    EXPECT_EQ(SingleInstance::current(), &running);
}

TEST_F(LanguageChooserTest, CancelInTheRestartQuestionChangesNothing)
{
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    // Presses "Cancel", the second button of the restart question.
    answer = 1;
    LanguageSettingVC chooser;
    QSignalSpy confirmed(&chooser, &LanguageSettingVC::restartConfirmed);
    QTest::mouseClick(chooser.rowView("ja"), Qt::LeftButton);
    QTest::mouseClick(chooser.chooseButton(), Qt::LeftButton);
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(confirmed.count(), 0);
    EXPECT_TRUE(LanguageSetting::showLanguage().isEmpty());
    EXPECT_TRUE(running.isListening());
    // The click on the row keeps its mark in the chooser; cancelling only prevents storing and
    // restarting.
    EXPECT_TRUE(chooser.isMarked("ja"));
    // Past the relaunch's one-second delay: nothing may start.
    QTest::qWait(1200);
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_EQ(terminations, 0);
}

// Label texts read from one open panel. A label that is not found leaves its string empty, so the
// comparison with the expected text fails.
struct SeenPanel
{
    QString lookIn;
    QString cancel;
};

// Opens the real open panel, notes what its labels say, saves a picture of it
// and cancels it as a person would.
SeenPanel openPanelAndCancel(const QString &picture)
{
    SeenPanel seen;
    // OpenPanel::run does not return until the dialog is closed, so the dialog has to be found and
    // cancelled from a timer that fires while run is waiting.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            // Stopped before anything else is done with the dialog, so no later tick handles the
            // same one twice.
            poll.stop();
            if (auto *label = dialog->findChild<QLabel *>("lookInLabel"))
                seen.lookIn = label->text();
            if (auto *box = dialog->findChild<QDialogButtonBox *>("buttonBox"))
                seen.cancel = box->button(QDialogButtonBox::Cancel)->text();
            // The toolkit's own dialog, in the test desktop's colours.
            Screenshot::save(dialog, picture, Screenshot::Taken::Now, Screenshot::Texts::NotJudged);
            // Closing the dialog is what lets OpenPanel::run return; without it the test would
            // hang.
            dialog->reject();
            return;
        }
    });
    poll.start(20);
    OpenPanelOptions options;
    options.directory = TestEnvironment::home();
    OpenPanel::run(nullptr, options);
    return seen;
}

// Qt's own dialogs (the open panel, standard buttons) speak the language
// chosen, and English again once English is chosen.
TEST_F(LanguageChooserTest, QtsOwnDialogsFollowTheChosenLanguage)
{
    // The order matters: English comes last, to show that the translations of the two earlier
    // rounds are taken out again.
    const struct
    {
        const char *code;
        const char *lookIn;
        const char *cancel;
    } languages[] = {
        {"ja", "アドレス:", "キャンセル"},
        {"zh-Hans", "查找范围：", "取消"},
        {"en", "Look in:", "Cancel"},
    };
    for (const auto &language : languages) {
        SCOPED_TRACE(language.code);
        LanguageSettingVC chooser;
        QTest::mouseClick(chooser.rowView(language.code), Qt::LeftButton);
        QTest::mouseClick(chooser.chooseButton(), Qt::LeftButton);
        // Stops here if the choice was not stored, as the dialog texts below would then say
        // nothing about this language.
        ASSERT_EQ(LanguageSetting::showLanguage(), language.code);

        // Created after the choice, so its standard button takes its text from the translation now
        // in use.
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(language.cancel));
        const SeenPanel panel = openPanelAndCancel(QStringLiteral("open-panel-%1.png").arg(language.code));
        EXPECT_EQ(panel.lookIn, QString::fromUtf8(language.lookIn));
        EXPECT_EQ(panel.cancel, QString::fromUtf8(language.cancel));
    }
    EXPECT_TRUE(QtTranslations::inUse().isEmpty());
}

} // namespace
