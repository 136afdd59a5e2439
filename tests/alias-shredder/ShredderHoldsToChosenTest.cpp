#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "alias-shredder/ShredderFileAccess.h"
#include "alias-shredder/ShredderFiles.h"
#include "platform/PrivateNames.h"
#include "platform/RemovalStep.h"
#include "support/LeftPrivateNames.h"
#include "support/NameSwapper.h"
#include "support/StepTrigger.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

// Another program renaming things while the shredder works on a chosen item:
// whatever it moves in under a chosen name is never written nor removed,
// the counts say what was really shredded, and what stayed says why.

namespace {

using Reason = ShredderFiles::Reason;

QString shredderHoldsToChosenHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

void exchange(const QString &first, const QString &second)
{
    ASSERT_EQ(::syscall(SYS_renameat2, AT_FDCWD, QFile::encodeName(first).constData(), AT_FDCWD, QFile::encodeName(second).constData(),
                  2 /* RENAME_EXCHANGE */),
        0);
}

void move(const QString &from, const QString &to)
{
    QDir().mkpath(to.section('/', 0, -2));
    ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)
        << from.toStdString() << " -> " << to.toStdString();
}

bool isPattern(const QByteArray &bytes)
{
    return !bytes.isEmpty() && bytes.count('\x01') == bytes.size();
}

// Runs a step once, just before the shredder opens a given file.
class HookedAccess : public ShredderFileAccess
{
public:
    int openForWriting(int folder, const QByteArray &name, const QString &path) override
    {
        std::function<void()> step;
        {
            QMutexLocker locker(&lock);
            step = beforeOpen.take(path);
        }
        if (step)
            step();
        return ShredderFileAccess::openForWriting(folder, name, path);
    }

    QMutex lock;
    QHash<QString, std::function<void()>> beforeOpen;
};

class ShredderHoldsToChosenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *folder : {"Desktop", "Documents", "Elsewhere"})
            QDir(shredderHoldsToChosenHome(folder)).removeRecursively();
        QDir(PrivateNames::folder()).removeRecursively();
        ShredderFileAccess::setInstance(&m_access);
    }
    void TearDown() override { ShredderFileAccess::setInstance(nullptr); }

    CleanResultPtr shred(const QStringList &paths)
    {
        ShredderFiles &engine = *ShredderFiles::shareShredder();
        engine.setStop(false);
        engine.creatCleanData(paths);
        const CleanResultPtr result = engine.shredderFiles(paths);
        QCoreApplication::processEvents();
        return result;
    }

    // What stayed, with each reason, sorted.
    static QStringList stayed(const CleanResultPtr &result)
    {
        QStringList lines;
        for (const QString &path : result->cannotRemovePaths())
            lines << path.mid(TestEnvironment::home().size() + 1) + " | " + result->cannotRemoveReason(path);
        lines.sort();
        return lines;
    }

    static QString line(const char *relative, Reason reason) { return QString(relative) + " | " + ShredderFiles::reasonText(reason); }

    HookedAccess m_access;
};

} // namespace

// The chosen secret's name exchanged with a letter nobody chose, just
// before the secret is opened or once it was overwritten, chosen on its
// own or inside a chosen folder: the letter keeps its bytes, the secret is
// named with why, and only what was shredded counts.
TEST_F(ShredderHoldsToChosenTest, ANameExchangedBeforeTheOverwriteOrBeforeTheRemovalNeverReachesTheOtherFile)
{
    struct Case
    {
        const char *name;
        bool inFolder;
        bool afterOverwrite;
    };
    for (const Case &c : {Case{"chosen file, before the overwrite", false, false}, Case{"chosen file, before the removal", false, true},
             Case{"file in a chosen folder, before the overwrite", true, false},
             Case{"file in a chosen folder, before the removal", true, true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        const QString chosen = c.inFolder ? shredderHoldsToChosenHome("Desktop/Box") : shredderHoldsToChosenHome("Desktop/secret.txt");
        const QString secret = c.inFolder ? shredderHoldsToChosenHome("Desktop/Box/secret.txt") : chosen;
        const QString letter = shredderHoldsToChosenHome("Desktop/letter.txt");
        TestFiles::write(secret, "the secret");
        TestFiles::write(letter, "dear friend, never chosen");
        // In a folder, the folder's own files come first: the secret is its only one.
        if (c.inFolder)
            TestFiles::write(shredderHoldsToChosenHome("Desktop/Box/Sub/other.txt"), "other");

        std::unique_ptr<StepTrigger> trigger;
        if (c.afterOverwrite)
            trigger = std::make_unique<StepTrigger>(RemovalStep::Step::Overwritten, 1, [&] { exchange(secret, letter); });
        else
            m_access.beforeOpen.insert(secret, [&] { exchange(secret, letter); });
        const CleanResultPtr result = shred({chosen});
        trigger.reset();

        // The letter, now under the secret's name, is whole.
        EXPECT_EQ(TestFiles::read(secret), "dear friend, never chosen");
        // The secret was written before the exchange or not at all; it stays.
        const QByteArray left = TestFiles::read(letter);
        EXPECT_TRUE(c.afterOverwrite ? isPattern(left) && left.size() == 10 : left == "the secret") << left.toStdString();
        const Reason why = c.afterOverwrite ? Reason::NotRemoved : Reason::Changed;
        if (c.inFolder) {
            EXPECT_EQ(stayed(result), (QStringList{line("Desktop/Box", Reason::ContentsStayed), line("Desktop/Box/secret.txt", why)}));
            EXPECT_EQ(result->fileCount(), 1); // other.txt
            EXPECT_FALSE(QFileInfo::exists(shredderHoldsToChosenHome("Desktop/Box/Sub")));
        } else {
            EXPECT_EQ(stayed(result), QStringList{line("Desktop/secret.txt", why)});
            EXPECT_EQ(result->fileCount(), 0);
            EXPECT_EQ(result->totleSize(), 0);
        }
        EXPECT_TRUE(LeftPrivateNames::under(shredderHoldsToChosenHome("Desktop")).isEmpty());
        EXPECT_TRUE(QDir(PrivateNames::folder()).isEmpty());
    }
}

// The same exchange made over and over by another program during the whole
// shred: whatever the instant, the letter is never written nor removed.
TEST_F(ShredderHoldsToChosenTest, ALetterExchangedWithTheSecretAllTheTimeSurvivesEveryRound)
{
    int shredded = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        SetUp();
        const QString secret = shredderHoldsToChosenHome("Desktop/secret.txt");
        const QString letter = shredderHoldsToChosenHome("Desktop/letter.txt");
        TestFiles::write(secret, "the secret");
        TestFiles::write(letter, "dear friend, never chosen");
        const quint64 letterInode = NameSwapper::inodeOf(letter);
        ShredderFiles::shareShredder()->creatCleanData({secret});
        CleanResultPtr result;
        {
            const NameSwapper swapper(secret, letter, 2000);
            result = ShredderFiles::shareShredder()->shredderFiles({secret});
        }
        QCoreApplication::processEvents();
        const QString letterNow = NameSwapper::nameOf(shredderHoldsToChosenHome("Desktop"), letterInode);
        ASSERT_FALSE(letterNow.isEmpty());
        EXPECT_EQ(TestFiles::read(shredderHoldsToChosenHome("Desktop/") + letterNow), "dear friend, never chosen");
        // Either shredded and counted, or named with why.
        EXPECT_EQ(result->fileCount() + result->cannotRemovePaths().size(), 1);
        shredded += int(result->fileCount());
        EXPECT_TRUE(LeftPrivateNames::under(shredderHoldsToChosenHome("Desktop")).isEmpty());
    }
    RecordProperty("shredded", shredded);
}

// Another program moves a folder of the chosen tree out and a folder of the
// user's in under its name while the shredder works: the folder moved in
// keeps every byte, the walk never enters it, the counts are exact and each
// folder that stayed says why.
TEST_F(ShredderHoldsToChosenTest, AFolderReplacedDuringTheShredKeepsWhatWasMovedIn)
{
    struct Case
    {
        const char *name;
        const char *beforeOpening; // the file whose open sets the change off
        std::function<void()> change;
        qint64 shredded; // files, and the chosen folder when it went
        QStringList stays;
        const char *keepAt; // where the files moved in are afterwards
    };
    const auto swapDeeper = [] {
        move(shredderHoldsToChosenHome("Desktop/Chosen/Sub/Deeper"), shredderHoldsToChosenHome("Elsewhere/Deeper"));
        move(shredderHoldsToChosenHome("Documents/Keep"), shredderHoldsToChosenHome("Desktop/Chosen/Sub/Deeper"));
    };
    const QStringList deeperStays{line("Desktop/Chosen", Reason::ContentsStayed), line("Desktop/Chosen/Sub", Reason::ContentsStayed),
        line("Desktop/Chosen/Sub/Deeper", Reason::Changed)};
    const Case cases[] = {
        {"a subfolder swapped before it is entered", "Desktop/Chosen/Sub/s.txt", swapDeeper, 2, deeperStays, "Desktop/Chosen/Sub/Deeper"},
        {"a subfolder swapped once its files were shredded", "Desktop/Chosen/Sub/Deeper/d.txt", swapDeeper, 3, deeperStays,
            "Desktop/Chosen/Sub/Deeper"},
        {"the chosen folder itself swapped", "Desktop/Chosen/Sub/s.txt",
            [] {
                move(shredderHoldsToChosenHome("Desktop/Chosen"), shredderHoldsToChosenHome("Elsewhere/Chosen"));
                move(shredderHoldsToChosenHome("Documents/Keep"), shredderHoldsToChosenHome("Desktop/Chosen"));
            },
            3, {line("Desktop/Chosen", Reason::Changed)}, "Desktop/Chosen"},
        {"the user's files moved into a folder already listed", "Desktop/Chosen/Sub/s.txt",
            [] { move(shredderHoldsToChosenHome("Documents/Keep"), shredderHoldsToChosenHome("Desktop/Chosen/Sub/Keep")); }, 3,
            {line("Desktop/Chosen", Reason::ContentsStayed), line("Desktop/Chosen/Sub", Reason::ContentsStayed)},
            "Desktop/Chosen/Sub/Keep"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TestFiles::write(shredderHoldsToChosenHome("Desktop/Chosen/top.txt"), QByteArray(3000, 't'));
        TestFiles::write(shredderHoldsToChosenHome("Desktop/Chosen/Sub/s.txt"), QByteArray(2000, 's'));
        TestFiles::write(shredderHoldsToChosenHome("Desktop/Chosen/Sub/Deeper/d.txt"), QByteArray(1000, 'd'));
        TestFiles::write(shredderHoldsToChosenHome("Documents/Keep/tax-2025.txt"), "income 2025");
        TestFiles::write(shredderHoldsToChosenHome("Documents/Keep/addresses.txt"), "Ana, Ben, Chloe");
        m_access.beforeOpen.insert(shredderHoldsToChosenHome(c.beforeOpening), c.change);

        const CleanResultPtr result = shred({shredderHoldsToChosenHome("Desktop/Chosen")});

        EXPECT_EQ(TestFiles::read(shredderHoldsToChosenHome(c.keepAt) + "/tax-2025.txt"), "income 2025");
        EXPECT_EQ(TestFiles::read(shredderHoldsToChosenHome(c.keepAt) + "/addresses.txt"), "Ana, Ben, Chloe");
        EXPECT_EQ(QDir(shredderHoldsToChosenHome(c.keepAt)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
        EXPECT_EQ(result->fileCount(), c.shredded);
        EXPECT_EQ(stayed(result), c.stays);
        // The folder moved out before it was reached keeps its file: nothing below it was chosen any more.
        if (c.shredded == 2) {
            EXPECT_EQ(TestFiles::read(shredderHoldsToChosenHome("Elsewhere/Deeper/d.txt")), QByteArray(1000, 'd'));
        }
        EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
        EXPECT_TRUE(QDir(PrivateNames::folder()).isEmpty());
    }
}

// A tree deeper than the walk keeps folders open goes whole: the folders it
// closed on the way down are reached again on the way up.
TEST_F(ShredderHoldsToChosenTest, ATreeDeeperThanTheOpenFoldersGoesWhole)
{
    const QString root = shredderHoldsToChosenHome("Desktop/Deep");
    TestFiles::deepTree(root, 80, "deep bytes");
    int files = 0;
    for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++files;
    ASSERT_EQ(files, 80);

    const CleanResultPtr result = shred({root});

    EXPECT_TRUE(result->cannotRemovePaths().isEmpty()) << stayed(result).join('\n').toStdString();
    EXPECT_EQ(result->fileCount(), files + 1);
    EXPECT_FALSE(QFileInfo::exists(root));
}
