#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/HeldRemoval.h"
#include "platform/KeptBeside.h"
#include "platform/PrivateNames.h"
#include "support/LeftByAKill.h"
#include "support/LeftPrivateNames.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

// An entry of a folder that loads its entries by their ending, or of one
// that does not, and what a program saves under its name.
struct LoadedEntry
{
    const char *name;
    QString path;
    QString ending; // what the folder loads; empty for a folder that loads nothing
};

std::vector<LoadedEntry> loadedEntries()
{
    const QString home = TestEnvironment::home();
    return {
        {"a launch agent", home + "/Library/LaunchAgents/com.example.sync.plist", ".plist"},
        {"an autostart entry", home + "/.config/autostart/sync-helper.desktop", ".desktop"},
        {"a document", home + "/Documents/report.txt", QString()},
    };
}

QStringList loadFolderEntriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// After the program's save: the folder loads only the save, and the entry
// as it was is where `keptAs` (a name in the same folder) says.
void expectOneLoaded(const LoadedEntry &entry, const QString &keptAs)
{
    const QFileInfo info(entry.path);
    EXPECT_EQ(TestFiles::read(entry.path), "saved again");
    EXPECT_EQ(TestFiles::read(info.path() + "/" + keptAs), "as it was");
    const QStringList names = loadFolderEntriesOf(info.path());
    EXPECT_EQ(names.size(), 2) << names.join(", ").toStdString();
    if (!entry.ending.isEmpty()) {
        EXPECT_EQ(names.filter(QRegularExpression(QRegularExpression::escape(entry.ending) + "$")), QStringList{info.fileName()})
            << names.join(", ").toStdString();
    }
    EXPECT_TRUE(LeftPrivateNames::under(info.path()).isEmpty());
}

} // namespace

// A removal killed once the entry was hidden, then the program saving it
// again: the start gives the old entry a name its folder does not load,
// so the folder loads one entry, and the notice says where the old one
// is. A document keeps its usual "name 2" form.
TEST(LoadFolderGiveBackTest, AStartKeepsAKilledEntryRemovalBesideTheSaveUnderANameItsFolderDoesNotLoad)
{
    for (const LoadedEntry &entry : loadedEntries()) {
        SCOPED_TRACE(entry.name);
        QDir(QFileInfo(entry.path).path()).removeRecursively();
        TestFiles::write(entry.path, "as it was");
        LeftByAKill::hidden(entry.path);
        TestFiles::write(entry.path, "saved again");

        const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
        const QStringList names = loadFolderEntriesOf(QFileInfo(entry.path).path());
        if (entry.ending.isEmpty()) {
            EXPECT_EQ(names, (QStringList{"report 2.txt", "report.txt"}));
            EXPECT_TRUE(recovery.rewritesDropped.isEmpty());
            continue;
        }
        ASSERT_EQ(recovery.rewritesDropped.size(), 1) << recovery.lines.join('\n').toStdString();
        EXPECT_EQ(recovery.rewritesDropped.first().first, entry.path);
        const QString keptAs = QFileInfo(recovery.rewritesDropped.first().second).fileName();
        EXPECT_EQ(QFileInfo(recovery.rewritesDropped.first().second).path(), QFileInfo(entry.path).path());
        expectOneLoaded(entry, keptAs);
        EXPECT_EQ(recovery.lines.filter(keptAs).size(), 1) << recovery.lines.join('\n').toStdString();
        EXPECT_TRUE(QDir(PrivateNames::folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// The same while Moravel runs: an act that leaves the entry (it changed, or
// the system refused) while a program saved under its name gives it back
// under a name its folder does not load, and the window is told where.
TEST(LoadFolderGiveBackTest, AnEntryGivenBackBesideAProgramsSaveIsNotLoadedTwice)
{
    KeptBeside::take();
    for (const LoadedEntry &entry : loadedEntries()) {
        SCOPED_TRACE(entry.name);
        const QFileInfo info(entry.path);
        QDir(info.path()).removeRecursively();
        TestFiles::write(entry.path, "as it was");
        const int folder = ::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        QString why;
        const bool done = HeldRemoval::act(
            folder, QFile::encodeName(info.fileName()), nullptr,
            [&](int, const QByteArray &, const QByteArray &, QString *w) {
                TestFiles::write(entry.path, "saved again");
                *w = QStringLiteral("refused");
                return false;
            },
            info.fileName(), &why);
        ::close(folder);
        EXPECT_FALSE(done);
        const QList<KeptBeside::File> told = KeptBeside::take();
        if (entry.ending.isEmpty()) {
            EXPECT_EQ(loadFolderEntriesOf(info.path()), (QStringList{"report 2.txt", "report.txt"}));
            EXPECT_TRUE(told.isEmpty());
            continue;
        }
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told.first().path, entry.path);
        expectOneLoaded(entry, told.first().keptAs);
        EXPECT_TRUE(QDir(PrivateNames::folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}
