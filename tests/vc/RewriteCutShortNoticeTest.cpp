#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <unistd.h>

#include "ShellFixture.h"
#include "platform/KeptBeside.h"
#include "platform/PrivateNames.h"
#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "shell/ToolCatalog.h"
#include "support/LeftByAKill.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TextFit.h"
#include "support/ToolScreenTest.h"

namespace {

using RewriteCutShortNoticeTest = ShellTest;

const QByteArray kUsers = "[Desktop Entry]\nExec=app\n";
const QByteArray kMoravels = "[Desktop Entry]\nExec=app\nHidden=true\n";

// Two autostart entries (or launch agents) whose rewrite a kill cut short
// once the names were exchanged: the program made the second one again
// meanwhile.
QStringList leaveTwoRewrites(const QString &relativeFolder = ".config/autostart", const QString &ending = ".desktop")
{
    const QString folder = TestEnvironment::home() + "/" + relativeFolder;
    QDir(folder).removeRecursively();
    QDir(PrivateNames::folder()).removeRecursively();
    const QString kept = folder + "/notes" + ending;
    const QString taken = folder + "/app" + ending;
    TestFiles::write(kept, kUsers);
    TestFiles::write(taken, kUsers);
    LeftByAKill::rewriteCutShort(kept, kMoravels, true);
    LeftByAKill::rewriteCutShort(taken, kMoravels, true);
    QFile::remove(taken);
    TestFiles::write(taken, "made again");
    return {kept, taken};
}

// A rewrite cut short once the names were exchanged, its record written by
// an older Moravel (no digest of the new version): the start cannot tell the
// new version from a program's save and keeps it beside the file.
QString leaveAnUnprovableRewrite()
{
    const QString folder = TestEnvironment::home() + "/.config/autostart";
    QDir(folder).removeRecursively();
    QDir(PrivateNames::folder()).removeRecursively();
    const QString file = folder + "/notes.desktop";
    TestFiles::write(file, kUsers);
    LeftByAKill::rewriteCutShort(file, kMoravels, true);
    const QStringList records = QDir(PrivateNames::folder()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(records.size(), 1);
    const QString record = PrivateNames::folder() + "/" + records.value(0);
    QList<QByteArray> lines = TestFiles::read(record).split('\n');
    EXPECT_EQ(lines.size(), 10) << "nine lines, the last the digest and the attributes";
    lines.remove(7, 2);
    QFile::remove(record);
    TestFiles::write(record, lines.join('\n'));
    return file;
}

} // namespace

// The next start names a file whose new version it kept beside it, and the
// name that version has now (after the whole name, so the autostart folder
// never loads it), in each language.
TEST_F(RewriteCutShortNoticeTest, TheStartNamesANewVersionItKeptBesideTheFile)
{
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        restartIn(code);
        const QString file = leaveAnUnprovableRewrite();
        const QList<AlertRequest> asked = launchAnsweringAlerts();
        ASSERT_EQ(asked.size(), 1);
        const QString text = asked.first().informativeText;
        const QString line = QString::fromLatin1(code) == "en"
            ? QStringLiteral("\u2022 %1, its new version now named notes.desktop 2").arg(file)
            : QStringLiteral("\u2022 %1").arg(file);
        EXPECT_TRUE(text.contains(line)) << text.toStdString();
        EXPECT_TRUE(text.contains("notes.desktop 2")) << text.toStdString();
        if (QString::fromLatin1(code) != "en") {
            EXPECT_FALSE(text.contains("new version")) << "untranslated: " << text.toStdString();
        }
        EXPECT_EQ(TestFiles::read(file), kUsers);
        EXPECT_EQ(TestFiles::read(QFileInfo(file).path() + "/notes.desktop 2"), kMoravels);
    }
}

// The next start says which files' rewrite it dropped, and where a file is
// kept when a program's save took its name meanwhile: beside it, under a
// name its folder does not load, so an autostart entry or a launch agent
// never starts twice. The files are as they were.
TEST_F(RewriteCutShortNoticeTest, TheStartNamesTheFilesWhoseRewriteItDroppedAndWhereOneIsKept)
{
    const QList<std::pair<QString, QString>> places = {{".config/autostart", ".desktop"}, {"Library/LaunchAgents", ".plist"}};
    for (const auto &[folder, ending] : places) {
        SCOPED_TRACE(folder.toStdString());
        restartIn("en");
        const QStringList files = leaveTwoRewrites(folder, ending);
        const QList<AlertRequest> asked = launchAnsweringAlerts();
        ASSERT_EQ(asked.size(), 1);
        const QString text = asked.first().informativeText;
        EXPECT_TRUE(text.contains("Moravel ended while it was changing these files. It dropped the changes it had not finished, so each "
                                  "is as it was:\n"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("\u2022 " + files[0] + "\n") || text.endsWith("\u2022 " + files[0])) << text.toStdString();
        const QString kept = "app" + ending + " 2";
        EXPECT_TRUE(text.contains(QStringLiteral("\u2022 %1: another program saved it meanwhile, so the file as it was is kept beside it "
                                                 "as %2, a name nothing reads in its place")
                                      .arg(files[1], kept)))
            << text.toStdString();
        EXPECT_EQ(TestFiles::read(files[0]), kUsers);
        EXPECT_EQ(TestFiles::read(QFileInfo(files[1]).path() + "/" + kept), kUsers);
        EXPECT_EQ(TestFiles::read(files[1]), "made again");
        // Nothing else the folder would load.
        EXPECT_EQ(QDir(QFileInfo(files[0]).path()).entryList({"*" + ending}, QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{"app" + ending, "notes" + ending}));
    }
}

// A rewrite cut short once the names were exchanged, after which a backup
// tool gave Moravel's new version a second name: no write, so the next start
// gives the file as it was its name back, Moravel's bytes stay only under the
// backup's name, and the notice says so, in each language.
TEST_F(RewriteCutShortNoticeTest, TheStartNamesWhereANewVersionAProgramLinkedStays)
{
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        restartIn(code);
        const QString folder = TestEnvironment::home() + "/.config/autostart";
        QDir(folder).removeRecursively();
        QDir(PrivateNames::folder()).removeRecursively();
        const QString file = folder + "/notes.desktop";
        const QString backup = file + "~";
        TestFiles::write(file, kUsers);
        LeftByAKill::rewriteCutShort(file, kMoravels, true);
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(backup).constData()), 0);
        const QList<AlertRequest> asked = launchAnsweringAlerts();
        ASSERT_EQ(asked.size(), 1);
        const QString text = asked.first().informativeText;
        const QString english = "another program (a backup or snapshot tool) had given its new version a second name";
        EXPECT_EQ(text.contains(english), QString::fromLatin1(code) == "en") << text.toStdString();
        EXPECT_TRUE(text.contains(
            StringAddition::stringWithFormat(LanguageSetting::localizedString("%@, its new version now named %@"), {file, backup})))
            << text.toStdString();
        EXPECT_EQ(TestFiles::read(file), kUsers);
        EXPECT_EQ(TestFiles::read(backup), kMoravels);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"notes.desktop", "notes.desktop~"}));
    }
}

// The notice as a person sees it, in each language.
TEST_F(RewriteCutShortNoticeTest, TheNoticeFitsInEveryLanguage)
{
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        restartIn(code);
        leaveTwoRewrites();
        AlertPanel::setResponder(nullptr);
        PainterWarnings painter;
        launch(true);
        QMessageBox *notice = ToolScreenTest::shownAlert();
        ASSERT_NE(notice, nullptr);
        if (QString::fromLatin1(code) != "en") {
            EXPECT_FALSE(notice->informativeText().contains("dropped the changes")) << "untranslated";
            EXPECT_FALSE(notice->informativeText().contains("kept beside it")) << "untranslated";
            EXPECT_TRUE(notice->informativeText().contains("app.desktop 2")) << notice->informativeText().toStdString();
        }
        TextFit::expectFits(notice, QStringLiteral("rewrite cut short, %1").arg(code));
        Screenshot::save(notice, QStringLiteral("rewrite-cut-short-%1.png").arg(code), Screenshot::Taken::Now);
        notice->buttons().value(0)->click();
        painter.expectNone("rewrite cut-short notice");
    }
}

// A program's save during a clean's rewrite is told as the clean ends, in
// each language, and fits: where the file as it was is kept beside the
// save. A clean that kept nothing aside says nothing.
TEST_F(RewriteCutShortNoticeTest, AProgramsSaveDuringACleanIsToldWithWhereTheFileIsKeptAsTheCleanEnds)
{
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        restartIn(code);
        const QList<AlertRequest> asked = launchAnsweringAlerts();
        delegate->workChanged(ToolCatalog::StartupScreen, true, true);
        delegate->workChanged(ToolCatalog::StartupScreen, false, true);
        QCoreApplication::processEvents();
        ASSERT_TRUE(asked.isEmpty()) << "nothing was kept aside";

        AlertPanel::setResponder(nullptr);
        PainterWarnings painter;
        const QString file = TestEnvironment::home() + "/Library/LaunchAgents/org.example.saved.plist";
        delegate->workChanged(ToolCatalog::StartupScreen, true, true);
        KeptBeside::note(file, "org.example.saved.plist 2");
        delegate->workChanged(ToolCatalog::StartupScreen, false, true);
        QMessageBox *alert = ToolScreenTest::shownAlert();
        ASSERT_NE(alert, nullptr);
        const QString text = alert->informativeText();
        EXPECT_TRUE(text.contains("\u2022 " + file)) << text.toStdString();
        EXPECT_TRUE(text.contains("org.example.saved.plist 2")) << text.toStdString();
        if (QString::fromLatin1(code) == "en") {
            EXPECT_EQ(alert->text(), "Another program saved files Moravel was changing");
            EXPECT_TRUE(
                text.contains(QStringLiteral("\u2022 %1: another program saved it meanwhile, so the file as it was is kept beside it "
                                             "as org.example.saved.plist 2, a name nothing reads in its place")
                                  .arg(file)))
                << text.toStdString();
        } else {
            EXPECT_FALSE(alert->text().contains("program")) << "untranslated";
            EXPECT_FALSE(text.contains("meanwhile")) << "untranslated: " << text.toStdString();
        }
        TextFit::expectFits(alert, QStringLiteral("kept beside a save, %1").arg(code));
        Screenshot::save(alert, QStringLiteral("kept-beside-a-save-%1.png").arg(code), Screenshot::Taken::Now);
        alert->buttons().value(0)->click();
        painter.expectNone("kept-beside notice");
        EXPECT_TRUE(KeptBeside::take().isEmpty()) << "told once";
    }
}
