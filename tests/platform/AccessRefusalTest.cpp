#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

#include "platform/AccessRefusal.h"
#include "platform/FileRemover.h"
#include "platform/ScannedIdentity.h"
#include "support/LockedFolder.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

// What the system refuses for want of permission is named with the same
// words wherever it was refused: the item's own folder, a folder inside a
// folder being removed, or the look at the item before the removal.
TEST(AccessRefusal, EveryRefusedRemovalSaysThePermissionWasRefused)
{
    struct Case
    {
        const char *name;
        const char *item; // what is removed, under the case's folder
        const char *locked; // the folder locked after the item was looked at
    };
    const Case cases[] = {
        {"a file in a locked folder", "locked/big.bin", "locked"},
        {"a folder in a locked folder", "locked/bundle", "locked"},
        {"a folder with a locked folder inside", "bundle", "bundle/inside"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir(TestEnvironment::home() + "/refused-XXXXXX");
        const QString item = dir.path() + "/" + c.item;
        if (QString::fromLatin1(c.item).endsWith(".bin")) {
            TestFiles::write(item, QByteArray(4000, 'b'));
        } else {
            TestFiles::write(item + "/inside/kept.bin", QByteArray(3000, 'k'));
            TestFiles::write(item + "/free.bin", QByteArray(2000, 'f'));
        }
        const ScannedIdentity scanned = ScannedIdentity::of(item);
        LockedFolder locked(dir.path() + "/" + c.locked);
        if (!locked.locked())
            GTEST_SKIP() << "folders cannot be locked here";
        QString why;
        EXPECT_FALSE(FileRemover::instance().removeScanned(item, scanned, &why));
        locked.unlock();
        EXPECT_TRUE(QFileInfo::exists(item));
        EXPECT_EQ(why, AccessRefusal::reason());
    }
    // The look before the removal, refused the same way.
    for (int error : {EACCES, EPERM})
        EXPECT_EQ(ScannedIdentity::lookupFailure(error), AccessRefusal::reason());
    EXPECT_NE(ScannedIdentity::lookupFailure(EIO), AccessRefusal::reason());
}
