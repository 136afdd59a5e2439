#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

#include "photos/CustomerImage.h"
#include "platform/CrossDeviceMove.h"
#include "platform/PrivateNames.h"
#include "platform/RemovalStep.h"
#include "support/LeftPrivateNames.h"
#include "support/ScopedMount.h"
#include "support/StepTrigger.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

using Step = RemovalStep::Step;

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class PhotoMoveAcrossDisksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(m_pictures).removeRecursively();
        for (const QString &name : entriesOf(m_elsewhere))
            QDir(m_elsewhere + "/" + name).removeRecursively() || QFile::remove(m_elsewhere + "/" + name);
        TestFiles::write(m_photo, m_bytes);
    }

    // The hidden photo while it is moved (the only private name in Pictures).
    QString hidden() const
    {
        const QStringList names = LeftPrivateNames::under(m_pictures);
        return names.size() == 1 ? names.first() : QString();
    }

    void appendToHidden() const
    {
        QFile file(hidden());
        if (file.open(QIODevice::Append))
            file.write("a later edit");
    }

    void saveNewVersion() const
    {
        TestFiles::write(m_pictures + "/.IMG_0001.jpg.new", "the new version");
        // As editors save: a rename over the name, whatever is there.
        ::rename(QFile::encodeName(m_pictures + "/.IMG_0001.jpg.new").constData(), QFile::encodeName(m_photo).constData());
    }

    QString m_pictures = TestEnvironment::home() + "/Pictures";
    QString m_elsewhere = TestEnvironment::home() + "/Elsewhere";
    QString m_photo = m_pictures + "/IMG_0001.jpg";
    QByteArray m_bytes = QByteArray(3 * 1024 * 1024 + 5, 'p');
};

} // namespace

// "Move to..." and "Copy to..." onto another disk: a photo edited during the
// copy (appended to, or a new version saved under its name) keeps its new
// content where it was, the record stays, nothing is left at the
// destination, and the reason says what happened. An untouched photo moves.
TEST_F(PhotoMoveAcrossDisksTest, APhotoEditedDuringTheCopyIsNeverLost)
{
    const ScopedMount elsewhere(ScopedMount::Kind::Tmpfs, m_elsewhere);
    if (!elsewhere.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    struct Case
    {
        const char *name;
        bool copy;
        std::function<void()> edit;
        QByteArray after;
        QString why;
    };
    const std::vector<Case> cases{
        {"appended during a move", false, [this] { appendToHidden(); }, m_bytes + "a later edit", CrossDeviceMove::changedWhileMoved()},
        {"saved anew during a move", false, [this] { saveNewVersion(); }, "the new version", CrossDeviceMove::changedWhileMoved()},
        {"saved anew during a copy", true, [this] { saveNewVersion(); }, "the new version", CrossDeviceMove::changedWhileCopied()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const CustomerImagePtr photo = CustomerImage::create(m_photo);
        QString why;
        {
            const StepTrigger trigger(Step::StopCheck, 2, c.edit);
            EXPECT_FALSE(c.copy ? photo->copy(m_elsewhere, &why) : photo->move(m_elsewhere, &why));
            EXPECT_GE(StepTrigger::reached(), 2);
        }
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(photo->path(), m_photo);
        EXPECT_EQ(TestFiles::read(m_photo), c.after);
        EXPECT_TRUE(entriesOf(m_elsewhere).isEmpty());
        EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
        EXPECT_TRUE(entriesOf(PrivateNames::folder()).isEmpty());
        // The version it was when the move began is kept too, never lost.
        if (!c.copy && c.after == "the new version") {
            EXPECT_EQ(TestFiles::read(m_pictures + "/IMG_0001 2.jpg"), m_bytes);
        }
    }

    SetUp();
    const CustomerImagePtr photo = CustomerImage::create(m_photo);
    QString copied;
    ASSERT_TRUE(photo->copy(m_elsewhere, nullptr, &copied));
    EXPECT_EQ(TestFiles::read(copied), m_bytes);
    ASSERT_TRUE(photo->move(m_elsewhere));
    EXPECT_EQ(photo->path(), m_elsewhere + "/IMG_0001 1.jpg");
    EXPECT_EQ(TestFiles::read(photo->path()), m_bytes);
    EXPECT_FALSE(QFileInfo::exists(m_photo));
    EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
}

// A move or a rename is the check-and-act of a clean: only the photo as it
// was scanned, and never over a name another program takes meanwhile, on
// the same disk or another; the photo stays under its own name.
TEST_F(PhotoMoveAcrossDisksTest, AMoveNeverReplacesAndNeverTakesAChangedPhoto)
{
    const ScopedMount elsewhere(ScopedMount::Kind::Tmpfs, m_elsewhere);
    const QString sameDisk = TestEnvironment::home() + "/Album";
    QDir().mkpath(sameDisk);
    struct Case
    {
        const char *name;
        QString folder;
        Step step;
        bool needsMount;
    };
    for (const Case &c : {Case{"same disk", sameDisk, Step::Hidden, false}, Case{"another disk", m_elsewhere, Step::Copied, true}}) {
        SCOPED_TRACE(c.name);
        if (c.needsMount && !elsewhere.mounted())
            continue;
        SetUp();
        const CustomerImagePtr photo = CustomerImage::create(m_photo);
        const QString target = c.folder + "/IMG_0001.jpg";
        QFile::remove(target);
        QString why;
        {
            const StepTrigger trigger(c.step, 1, [&] { TestFiles::write(target, "someone else's"); });
            EXPECT_FALSE(photo->move(c.folder, &why));
        }
        EXPECT_EQ(why, QStringLiteral("a file with that name is already there"));
        EXPECT_EQ(TestFiles::read(target), "someone else's");
        EXPECT_EQ(TestFiles::read(m_photo), m_bytes);
        EXPECT_EQ(photo->path(), m_photo);
        EXPECT_EQ(entriesOf(c.folder).size(), 1);
        EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
        QFile::remove(target);
    }

    // Changed since the scan: neither moved nor renamed.
    SetUp();
    const CustomerImagePtr photo = CustomerImage::create(m_photo);
    TestFiles::write(m_photo, "changed since the scan");
    QString why;
    EXPECT_FALSE(photo->move(sameDisk, &why));
    EXPECT_EQ(why, QStringLiteral("it was changed after the scan"));
    EXPECT_FALSE(photo->rename(QStringLiteral("Beach")));
    EXPECT_EQ(TestFiles::read(m_photo), "changed since the scan");
    EXPECT_TRUE(entriesOf(sameDisk).isEmpty());
}
