#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "alias-shredder/AliasHelper.h"
#include "platform/AliasFile.h"
#include "platform/PrivateNames.h"
#include "platform/RemovalStep.h"
#include "support/ForkedChild.h"
#include "support/LeftPrivateNames.h"
#include "support/StepTrigger.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

using Step = RemovalStep::Step;
using Outcome = AliasHelper::FixOutcome;

QString aliasFixKillHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

QStringList aliasFixKillNamesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

class AliasFixKillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : {"Desktop", "Documents"})
            QDir(aliasFixKillHome(name)).removeRecursively();
        QDir(PrivateNames::folder()).removeRecursively();
        TestFiles::write(m_newTarget, "new");
        m_link = aliasFixKillHome("Desktop/link-alias");
        QDir().mkpath(aliasFixKillHome("Desktop"));
        ASSERT_TRUE(QFile::link(aliasFixKillHome("nowhere"), m_link));
        TestFiles::write(aliasFixKillHome("Documents/old.txt"), "old");
        ASSERT_TRUE(AliasFile::write(m_file, aliasFixKillHome("Documents/old.txt")));
        QFile::remove(aliasFixKillHome("Documents/old.txt"));
        engine().startSearch({aliasFixKillHome("Desktop")});
        ASSERT_EQ(engine().breakAliasCount(), 2);
    }

    static AliasHelper &engine() { return *AliasHelper::shareAliasHelper(); }

    AliasObjPtr listed(const QString &path) const
    {
        for (const AliasObjPtr &entry : engine().alias(true)) {
            if (entry->path() == path)
                return entry;
        }
        ADD_FAILURE() << "not listed: " << path.toStdString();
        return AliasObj::create();
    }

    // The alias under its own name points at the old target or the new one.
    QString pointsAt(const QString &alias, bool link) const { return link ? QFile::symLinkTarget(alias) : AliasFile::resolve(alias); }

    void expectNothingHidden() const
    {
        EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
        EXPECT_TRUE(aliasFixKillNamesIn(PrivateNames::folder()).isEmpty());
    }

    const QString m_file = aliasFixKillHome("Desktop/file-alias");
    const QString m_newTarget = aliasFixKillHome("Documents/new.txt");
    QString m_link;
};

} // namespace

// A Fix killed at any instant, then a start: the alias is under its own name,
// as it was (the unfinished Fix is dropped), whole, and nothing stays hidden.
TEST_F(AliasFixKillTest, AFixKilledAtAnyInstantLeavesTheAliasUnderItsName)
{
    struct Case
    {
        const char *name;
        Step step;
        bool fixed;
    };
    for (const bool link : {false, true}) {
        for (const Case &c : {Case{"new record written aside", Step::Copied, false}, Case{"names exchanged", Step::Swapped, false},
                 Case{"old alias checked aside", Step::Compared, false}}) {
            SCOPED_TRACE(std::string(link ? "link: " : "file: ") + c.name);
            SetUp();
            const QString alias = link ? m_link : m_file;
            const AliasObjPtr entry = listed(alias);
            const QString before = pointsAt(alias, link);
            const int status = ForkedChild::run([&] {
                const StepTrigger trigger(c.step, 1, ForkedChild::killSelf);
                return int(engine().fixAlias(*entry, m_newTarget));
            });
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

            PrivateNames::recover();
            EXPECT_EQ(pointsAt(alias, link), c.fixed ? m_newTarget : before);
            EXPECT_EQ(QFileInfo(alias).isSymLink(), link);
            EXPECT_EQ(aliasFixKillNamesIn(aliasFixKillHome("Desktop")), (QStringList{"file-alias", "link-alias"}));
            expectNothingHidden();
        }
    }
}

// Another program saves its file under the alias's name once the new alias
// has it: its file keeps the name. Running on, the Fix ends (the old alias
// was checked and goes); killed there, the next start gives the old alias
// "name 2", since the name no longer holds the new alias as it was made.
TEST_F(AliasFixKillTest, ANameTakenMeanwhileGivesTheAliasTheNextFreeName)
{
    const QByteArray notes = "the user's own notes";
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed while aside" : "running");
        SetUp();
        const AliasObjPtr entry = listed(m_file);
        const QByteArray alias = TestFiles::read(m_file);
        const auto takeTheName = [&] {
            TestFiles::write(m_file, notes);
            if (killed)
                ForkedChild::killSelf();
        };
        const int status = ForkedChild::run([&] {
            const StepTrigger trigger(Step::Swapped, 1, takeTheName);
            return int(engine().fixAlias(*entry, m_newTarget));
        });
        if (killed) {
            ASSERT_TRUE(WIFSIGNALED(status));
            PrivateNames::recover();
            EXPECT_EQ(TestFiles::read(aliasFixKillHome("Desktop/file-alias 2")), alias);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(Outcome(WEXITSTATUS(status)), Outcome::Fixed);
            EXPECT_FALSE(QFileInfo::exists(aliasFixKillHome("Desktop/file-alias 2")));
        }
        EXPECT_EQ(TestFiles::read(m_file), notes);
        expectNothingHidden();
    }
}

// SIGTERM (a logout) during a Fix: the Fix under way ends with the alias
// fixed under its name before the process goes; no other Fix begins.
TEST_F(AliasFixKillTest, AQuitSignalDuringAFixLeavesNothingHidden)
{
    const AliasObjPtr fileEntry = listed(m_file);
    const AliasObjPtr linkEntry = listed(m_link);
    const int status = ForkedChild::terminatedAt(Step::Swapped, [&] {
        if (engine().fixAlias(*fileEntry, m_newTarget) != Outcome::Fixed)
            return 11;
        return engine().fixAlias(*linkEntry, m_newTarget) == Outcome::WriteFailed ? 0 : 12;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(AliasFile::resolve(m_file), m_newTarget);
    EXPECT_EQ(QFile::symLinkTarget(m_link), aliasFixKillHome("nowhere"));
    expectNothingHidden();
}
