/*
 * Checks the desktop entry, the icons and the share text that tie the program into the desktop.
 * FinderServices::install() writes the entry, the file managers' menus and the icon sizes in one
 * go, and the tests read them back from the test home. Running it again must leave unchanged files
 * untouched, which the tests see by modification time, and put back an icon that went missing. The
 * icon test follows the name in the entry to the picture files of the theme.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/ApplicationIcon.h"
#include "shell/FileManagerServices.h"
#include "shell/FinderServices.h"
#include "shell/ShareText.h"
#include "support/TestEnvironment.h"

namespace {

// Two rounds of escaping add up. Quoting puts a backslash before a quote, dollar, backtick or
// backslash, then the entry's string rule doubles each backslash: one backslash becomes two, then
// four. A percent sign is doubled because a single one opens a field code.
TEST(FinderServicesTest, ExecArgumentsAreQuotedAndEscaped)
{
    const struct
    {
        const char *argument;
        const char *expected;
    } cases[] = {
        {"/usr/bin/moravel", R"("/usr/bin/moravel")"},
        {"/opt/My Apps/moravel", R"("/opt/My Apps/moravel")"},
        {"/opt/a\"b", R"("/opt/a\\"b")"},
        {"/opt/$HOME`x`", R"("/opt/\\$HOME\\`x\\`")"},
        {"/opt/back\\slash", R"("/opt/back\\\\slash")"},
        {"/opt/100%", R"("/opt/100%%")"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(FinderServices::execArgument(QString::fromUtf8(c.argument)), QString::fromUtf8(c.expected));
    }
}

TEST(FinderServicesTest, EntryOffersTheFourServices)
{
    const QString entry = FinderServices::desktopEntry("/opt/moravel/moravel");
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nName=Moravel\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/moravel/moravel\"\n"));
    EXPECT_TRUE(entry.contains("\nActions=duplicates;large-old;shredder;uninstaller;\n"));
    for (const char *verb : {"AddDirForDuplicate", "AddDirForOld", "addFileFromFinder", "UninstallAppWithService"})
        EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"/opt/moravel/moravel\" --service=%1 %F\n").arg(verb))) << verb;
    EXPECT_TRUE(entry.contains("\n[Desktop Action shredder]\nName=Shred with Moravel\nName[ja]="));
    // No line break of the path may start a line of its own.
    EXPECT_TRUE(FinderServices::desktopEntry("/opt/a\nExec=evil").isEmpty());
}

TEST(FinderServicesTest, InstallWritesTheEntryOnlyWhenItChanged)
{
    const QString path = FinderServices::desktopEntryPath();
    EXPECT_EQ(path, TestEnvironment::home() + "/.local/share/applications/moravel.desktop");
    ASSERT_TRUE(FinderServices::install("/opt/moravel/moravel"));
    // The file managers' menus get the actions at the same time.
    EXPECT_TRUE(QFileInfo::exists(FileManagerServices::dolphinMenuPath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), FinderServices::desktopEntry("/opt/moravel/moravel"));
    file.close();
    const QDateTime written = QFileInfo(path).lastModified();

    // Without the wait a rewrite could land in the same clock tick and pass as no write.
    QThread::msleep(20);
    ASSERT_TRUE(FinderServices::install("/opt/moravel/moravel"));
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
    ASSERT_TRUE(FinderServices::install("/usr/local/bin/moravel"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Exec=\"/usr/local/bin/moravel\""));
}

// Width and height from a PNG's header.
QSize pngSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // 24 bytes hold the signature (8), the first chunk's length (4) and type (4), then width and
    // height (4 each).
    const QByteArray head = file.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {};
    // Big-endian, so 00 00 01 00 is 256. The casts to uchar keep bytes from 0x80 up from turning
    // negative where char is signed.
    auto word = [&](int at) {
        return int((uchar(head[at]) << 24) | (uchar(head[at + 1]) << 16) | (uchar(head[at + 2]) << 8) | uchar(head[at + 3]));
    };
    return QSize(word(16), word(20));
}

QString finderServicesReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(FinderServicesTest, TheEntrysIconIsInstalledInTheSizesDesktopsLookFor)
{
    ASSERT_TRUE(FinderServices::install("/opt/moravel/moravel"));
    const QString entry = finderServicesReadAll(FinderServices::desktopEntryPath());
    // Multiline mode lets ^ and $ match at each line; the first hit is the entry's own icon, which
    // gives the name for the rest of the test.
    const QRegularExpressionMatch icon = QRegularExpression("^Icon=(.+)$", QRegularExpression::MultilineOption).match(entry);
    ASSERT_TRUE(icon.hasMatch()) << entry.toStdString();
    const QString name = icon.captured(1);
    // Every action of the entry and of the file managers' menus shows it too.
    EXPECT_EQ(entry.count("\nIcon=" + name + "\n"), 1 + FinderServices::services().size());
    // The menu has one icon per action, the entry above one more for itself: 4 here against 5
    // there, with four services.
    EXPECT_EQ(
        finderServicesReadAll(FileManagerServices::dolphinMenuPath()).count("\nIcon=" + name + "\n"), FinderServices::services().size());
    const QStringList nemo = QDir(FileManagerServices::nemoActionsFolder()).entryList({"moravel-*.nemo_action"});
    ASSERT_EQ(nemo.size(), FinderServices::services().size());
    for (const QString &action : nemo)
        EXPECT_TRUE(finderServicesReadAll(FileManagerServices::nemoActionsFolder() + "/" + action).contains("\nIcon-Name=" + name + "\n"))
            << action.toStdString();

    // The theme name resolves to a picture of each size in the user's hicolor theme.
    const QString theme = TestEnvironment::home() + "/.local/share/icons/hicolor";
    for (const int pixels : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = theme + QStringLiteral("/%1x%1/apps/").arg(pixels) + name + ".png";
        EXPECT_EQ(pngSize(path), QSize(pixels, pixels)) << path.toStdString();
    }

    // A later start puts back a size that went and leaves the rest as they are.
    const QString small = ApplicationIcon::installedPath(16);
    const QString large = ApplicationIcon::installedPath(256);
    const QDateTime written = QFileInfo(large).lastModified();
    ASSERT_TRUE(QFile::remove(small));
    // The removed size forces a write, so the wait shows whether the large one was written along
    // with it.
    QThread::msleep(20);
    ASSERT_TRUE(FinderServices::install("/opt/moravel/moravel"));
    EXPECT_EQ(pngSize(small), QSize(16, 16));
    EXPECT_EQ(QFileInfo(large).lastModified(), written);
}

TEST(FinderServicesTest, AnIconsPlaceHeldByAPipeOrALinkIsWrittenOverNeverOpened)
{
    const QString pipe = ApplicationIcon::installedPath(48);
    const QString link = ApplicationIcon::installedPath(64);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pipe).absolutePath()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    // A writer that followed this link would pour the picture into the device and leave the link
    // standing; a reader would find no end.
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(link).constData()), 0);
    // A pipe opened for reading would hold the start until a writer came.
    ASSERT_TRUE(ApplicationIcon::install());
    // If the pipe were still there, opening it here would block instead of failing.
    EXPECT_EQ(pngSize(pipe), QSize(48, 48));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(pngSize(link), QSize(64, 64));
}

TEST(ShareTextTest, CleanTotalAsASizeTextAndAsAnEmail)
{
    // Sizes count in thousands: 1,500,000 bytes / 1000 / 1000 is 1.5 MB, while steps of 1024 would
    // give 1.4.
    const QString text = ShareText::text(1500000);
    EXPECT_EQ(text, "Moravel clean 1.5 MB junk files for you");
    EXPECT_EQ(ShareText::mailUrl(text).toString(QUrl::FullyEncoded),
        "mailto:?subject=Moravel&body=Moravel%20clean%201.5%20MB%20junk%20files%20for%20you");
    // Left bare, the ampersand would end the body and start another field. The umlaut goes out as
    // its two UTF-8 bytes, C3 and BC.
    EXPECT_EQ(ShareText::mailUrl("a&b=c ü").toString(QUrl::FullyEncoded), "mailto:?subject=Moravel&body=a%26b%3Dc%20%C3%BC");
}

} // namespace
