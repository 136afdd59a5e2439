/*
 * Checks that LoginItemSwitch turns a helper's start at login on and off by writing and removing a
 * desktop entry in the autostart folder. The tests point the helper directory at a folder of their
 * own, place small executable files there, and look at the entry that results. The last test runs
 * the switch-off while another party keeps exchanging file names, to show that only the entry
 * itself is ever taken.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/AppPaths.h"
#include "platform/LoginItemSwitch.h"
#include "support/NameSwapper.h"
#include "support/TestEnvironment.h"

namespace {

// The autostart folder lies in the home that the tests share, so TearDown removes it; an entry
// left behind would make a helper look enabled in the next test.
class LoginItemSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Characters the desktop entry format reserves, in the folder name.
        m_helpers = TestEnvironment::root() + "/helpers dir $x";
        QDir().mkpath(m_helpers);
        AppPaths::setHelperDirectoryOverride(m_helpers);
    }
    void TearDown() override
    {
        AppPaths::setHelperDirectoryOverride(QString());
        QDir(m_helpers).removeRecursively();
        QDir(TestEnvironment::home() + "/.config/autostart").removeRecursively();
    }
    // Puts an executable file where the switch looks for the helper. These tests need it to exist
    // under the right name and never run it.
    void installHelper(const QString &name)
    {
        QFile file(m_helpers + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    QString m_helpers;
};

// A file that cannot be opened gives an empty string, so the caller's checks on the text fail.
QString loginItemSwitchReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST_F(LoginItemSwitchTest, WritesAndRemovesTheAutostartEntry)
{
    const QString id = LoginItemSwitch::QuilletIdentifier;
    const QString entry = TestEnvironment::home() + "/.config/autostart/com.drom.Quillet.desktop";
    ASSERT_EQ(LoginItemSwitch::desktopEntryPath(id), entry);
    installHelper("Quillet");

    ASSERT_TRUE(LoginItemSwitch::setEnabled(id, true));
    EXPECT_TRUE(LoginItemSwitch::isEnabled(id));
    const QString text = loginItemSwitchReadFile(entry);
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    // The path is quoted because of its spaces. Inside the quotes a dollar sign needs a backslash,
    // and the entry format's string rules double that backslash, so the file holds two backslashes
    // before "$x". The C++ literal doubles them once more.
    EXPECT_TRUE(text.contains("\nExec=\"" + m_helpers.replace("$", "\\\\$") + "/Quillet\"\n")) << text.toStdString();

    ASSERT_TRUE(LoginItemSwitch::setEnabled(id, false));
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_FALSE(LoginItemSwitch::isEnabled(id));
    EXPECT_TRUE(LoginItemSwitch::setEnabled(id, false)) << "already off";
}

TEST_F(LoginItemSwitchTest, RefusesAMissingHelperOrAStrangeIdentifier)
{
    // No helper has been installed at this point, so switching on is refused and must not leave an
    // entry that points at nothing.
    EXPECT_FALSE(LoginItemSwitch::setEnabled(LoginItemSwitch::KestruneIdentifier, true));
    EXPECT_FALSE(QFileInfo::exists(LoginItemSwitch::desktopEntryPath(LoginItemSwitch::KestruneIdentifier)));
    EXPECT_FALSE(LoginItemSwitch::isEnabled(LoginItemSwitch::KestruneIdentifier));

    installHelper("Dovrelt");
    EXPECT_TRUE(LoginItemSwitch::setEnabled(LoginItemSwitch::DovreltIdentifier, true));
    EXPECT_EQ(LoginItemSwitch::helperExecutable(LoginItemSwitch::DovreltIdentifier), m_helpers + "/Dovrelt");

    // The identifier becomes part of the entry's file name, so one with folder steps in it must be
    // refused before a path is made from it.
    EXPECT_FALSE(LoginItemSwitch::setEnabled("../../evil", true));
    EXPECT_FALSE(LoginItemSwitch::setEnabled("", false));
}

TEST_F(LoginItemSwitchTest, AHiddenEntryIsOff)
{
    installHelper("Quillet");
    ASSERT_TRUE(LoginItemSwitch::setEnabled(LoginItemSwitch::QuilletIdentifier, true));
    // The entry file stays in place with one more line, so the answer has to come from its
    // contents, not from its existence.
    QFile file(LoginItemSwitch::desktopEntryPath(LoginItemSwitch::QuilletIdentifier));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Hidden=true\n");
    file.close();
    EXPECT_FALSE(LoginItemSwitch::isEnabled(LoginItemSwitch::QuilletIdentifier));
}

// Switching off while another program exchanges the entry's name with the
// user's notes: the notes are never removed; a switch-off that answers
// success took the entry.
TEST_F(LoginItemSwitchTest, SwitchingOffNeverRemovesWhatTookTheEntrysName)
{
    installHelper("Quillet");
    const QString id = LoginItemSwitch::QuilletIdentifier;
    const QString entry = LoginItemSwitch::desktopEntryPath(id);
    const QString notes = TestEnvironment::home() + "/.config/MyNotes.txt";
    int refused = 0;
    for (int round = 0; round < 150; ++round) {
        // A round may end with the notes under the entry's name, so both names are cleared before
        // the next one starts.
        QDir(QFileInfo(entry).absolutePath()).removeRecursively();
        QFile::remove(notes);
        ASSERT_TRUE(LoginItemSwitch::setEnabled(id, true));
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("my notes\n");
        file.close();
        // Inode numbers follow the files through the exchanges, where names say nothing about
        // which file is which. They are taken before the swapper starts.
        const quint64 notesInode = NameSwapper::inodeOf(notes);
        const quint64 entryInode = NameSwapper::inodeOf(entry);
        bool off = false;
        {
            // The inner block ends the swapper before the checks below, so the names hold still
            // while they are examined.
            NameSwapper swapper(entry, notes, 400);
            off = LoginItemSwitch::setEnabled(id, false);
        }
        // Either name is a valid place for the notes after the exchanges; if they are not under
        // their own, they must be under the entry's.
        const QString notesNow = NameSwapper::inodeOf(notes) == notesInode ? notes : entry;
        ASSERT_EQ(NameSwapper::inodeOf(notesNow), notesInode) << "the notes are gone, round " << round;
        EXPECT_EQ(loginItemSwitchReadFile(notesNow), "my notes\n");
        if (off) {
            // Success means the entry is under neither name. A refusal is allowed too, and only
            // counted.
            EXPECT_NE(NameSwapper::inodeOf(notes), entryInode);
            EXPECT_NE(NameSwapper::inodeOf(entry), entryInode);
        } else {
            ++refused;
        }
    }
    // How often the switch refuses depends on timing, so the number is recorded and not tested.
    RecordProperty("refused", refused);
}
