/*
 * Installs the file manager actions into the test home and reads the files back, comparing them
 * with what files() says they should hold. A first install writes the full set and leaves a flag
 * in the defaults; a later one updates the files still there and leaves deleted ones deleted. An
 * executable path that cannot stand in these files gives an empty list and a failed install.
 */
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "shell/FileManagerServices.h"
#include "support/TestEnvironment.h"

namespace {

// A file that cannot be opened reads as empty, so a missing one fails the comparisons rather than
// stopping the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileManagerServicesTest, FirstStartWritesEveryFileWhereTheFileManagersLook)
{
    const QString share = TestEnvironment::home() + "/.local/share";
    EXPECT_EQ(FileManagerServices::dolphinMenuPath(), share + "/kio/servicemenus/moravel.desktop");
    EXPECT_EQ(FileManagerServices::nautilusScriptsFolder(), share + "/nautilus/scripts/Moravel");
    EXPECT_EQ(FileManagerServices::nemoActionsFolder(), share + "/nemo/actions");

    ASSERT_TRUE(FileManagerServices::install("/opt/My Apps/moravel", UserDefaults::standard()));
    const auto files = FileManagerServices::files("/opt/My Apps/moravel");
    // One file for Dolphin and one per service for Nautilus and for Nemo: 1 + 4 + 4.
    ASSERT_EQ(files.size(), 9);
    for (const auto &file : files) {
        SCOPED_TRACE(file.path.toStdString());
        EXPECT_EQ(readAll(file.path), file.text);
        EXPECT_EQ(QFileInfo(file.path).isExecutable(), file.executable);
        EXPECT_FALSE(QFileInfo(file.path).permissions() & QFile::WriteOther);
    }
    const QString dolphin = QString::fromUtf8(readAll(FileManagerServices::dolphinMenuPath()));
    EXPECT_TRUE(dolphin.contains("\nMimeType=all/all;\n"));
    // The line breaks on both ends pin a whole line. The space in the path shows the quoting:
    // double quotes here, single ones in the Nemo action and the script.
    EXPECT_TRUE(dolphin.contains("\nExec=\"/opt/My Apps/moravel\" --service=AddDirForOld %F\n"));
    EXPECT_TRUE(dolphin.contains("\n[Desktop Action shredder]\nName=Shred with Moravel\nName[ja]="));
    const QString nemo = QString::fromUtf8(readAll(FileManagerServices::nemoActionsFolder() + "/moravel-duplicates.nemo_action"));
    EXPECT_TRUE(nemo.contains("\nExec='/opt/My Apps/moravel' --service=AddDirForDuplicate %F\n"));
    EXPECT_TRUE(nemo.contains("\nName[zh_CN]="));
    const QString script = QString::fromUtf8(readAll(FileManagerServices::nautilusScriptsFolder() + "/Uninstall with Moravel"));
    EXPECT_TRUE(script.startsWith("#!/bin/sh\n"));
    EXPECT_TRUE(script.contains("exec '/opt/My Apps/moravel' --service=UninstallAppWithService \"$@\"\n"));
}

// Deleting a file is how a user removes a service: later starts keep the
// others pointing at the executable and never bring the deleted one back.
TEST(FileManagerServicesTest, LaterStartsUpdateWhatIsLeftAndNeverRestoreADeletedFile)
{
    UserDefaults &defaults = UserDefaults::standard();
    ASSERT_TRUE(FileManagerServices::install("/opt/moravel/moravel", defaults));
    // The flag is needed because a missing file alone looks the same on a first start and after a
    // user's removal.
    EXPECT_TRUE(defaults.boolForKey(FileManagerServices::installedKey));
    const QString shred = FileManagerServices::nautilusScriptsFolder() + "/Shred with Moravel";
    const QString nemo = FileManagerServices::nemoActionsFolder() + "/moravel-shredder.nemo_action";
    ASSERT_TRUE(QFile::remove(shred));
    ASSERT_TRUE(QFile::remove(nemo));

    ASSERT_TRUE(FileManagerServices::install("/usr/local/bin/moravel", defaults));
    EXPECT_FALSE(QFileInfo::exists(shred));
    EXPECT_FALSE(QFileInfo::exists(nemo));
    EXPECT_TRUE(readAll(FileManagerServices::dolphinMenuPath()).contains("Exec=\"/usr/local/bin/moravel\""));
    EXPECT_TRUE(
        readAll(FileManagerServices::nautilusScriptsFolder() + "/Find Duplicates with Moravel").contains("exec '/usr/local/bin/moravel'"));
}

TEST(FileManagerServicesTest, AnExecutablePathNoLineCanCarryWritesNothing)
{
    // A line break would start a new line in the written file, and a percent sign opens a field
    // code in an Exec line. A single quote can be escaped, so it passes.
    const struct
    {
        const char *path;
        bool describable;
    } cases[] = {
        {"/opt/it's/moravel", true},
        {"/opt/a\nExec=evil", false},
        {"/opt/100%/moravel", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(!FileManagerServices::files(QString::fromUtf8(c.path)).isEmpty(), c.describable);
    }
    // The quote in the path closes the string, \' adds a literal one and the next quote opens the
    // string again.
    EXPECT_EQ(FileManagerServices::shellQuote("/opt/it's"), "'/opt/it'\\''s'");
    EXPECT_FALSE(FileManagerServices::install("/opt/a\nb", UserDefaults::standard()));
    EXPECT_FALSE(QFileInfo::exists(FileManagerServices::dolphinMenuPath()));
}

} // namespace
