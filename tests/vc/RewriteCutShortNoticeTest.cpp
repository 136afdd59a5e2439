#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "ShellFixture.h"
#include "platform/PrivateNames.h"
#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"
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

// Two autostart entries whose rewrite a kill cut short once the names were
// exchanged: the program made the second one again meanwhile.
QStringList leaveTwoRewrites()
{
    const QString folder = TestEnvironment::home() + "/.config/autostart";
    QDir(folder).removeRecursively();
    QDir(PrivateNames::folder()).removeRecursively();
    const QString kept = folder + "/notes.desktop";
    const QString taken = folder + "/app.desktop";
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
    EXPECT_EQ(lines.size(), 9) << "eight lines, the last the digest";
    lines.removeAt(7);
    QFile::remove(record);
    TestFiles::write(record, lines.join('\n'));
    return file;
}

} // namespace

// The next start names a file whose new version it kept beside it, and the
// name that version has now, in each language.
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
            ? QStringLiteral("\u2022 %1, its new version now named notes 2.desktop").arg(file)
            : QStringLiteral("\u2022 %1").arg(file);
        EXPECT_TRUE(text.contains(line)) << text.toStdString();
        EXPECT_TRUE(text.contains("notes 2.desktop")) << text.toStdString();
        if (QString::fromLatin1(code) != "en") {
            EXPECT_FALSE(text.contains("new version")) << "untranslated: " << text.toStdString();
        }
        EXPECT_EQ(TestFiles::read(file), kUsers);
        EXPECT_EQ(TestFiles::read(QFileInfo(file).path() + "/notes 2.desktop"), kMoravels);
    }
}

// The next start says which files' rewrite it dropped, and where a file is
// now when its name was taken meanwhile; the files are as they were.
TEST_F(RewriteCutShortNoticeTest, TheStartNamesTheFilesWhoseRewriteItDropped)
{
    const QStringList files = leaveTwoRewrites();
    const QList<AlertRequest> asked = launchAnsweringAlerts();
    ASSERT_EQ(asked.size(), 1);
    const QString text = asked.first().informativeText;
    EXPECT_TRUE(text.contains("Moravel ended while it was changing these files. It dropped the changes it had not finished, so each is "
                              "as it was:\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\u2022 " + files[0] + "\n") || text.endsWith("\u2022 " + files[0])) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\u2022 %1, now named app 2.desktop").arg(files[1]))) << text.toStdString();
    EXPECT_EQ(TestFiles::read(files[0]), kUsers);
    EXPECT_EQ(TestFiles::read(QFileInfo(files[1]).path() + "/app 2.desktop"), kUsers);
    EXPECT_EQ(TestFiles::read(files[1]), "made again");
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
        }
        TextFit::expectFits(notice, QStringLiteral("rewrite cut short, %1").arg(code));
        Screenshot::save(notice, QStringLiteral("rewrite-cut-short-%1.png").arg(code), Screenshot::Taken::Now);
        notice->buttons().value(0)->click();
        painter.expectNone("rewrite cut-short notice");
    }
}
