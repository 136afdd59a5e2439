#include <QFile>
#include <gtest/gtest.h>
#include <string>

#include "JunkTestHome.h"
#include "ScanCode/KypCleanManager.h"
#include "support/ScopedMount.h"
#include "support/TestFiles.h"

using namespace JunkTestHome;

// A cache folder holding, beside its own files, a token that is a bind mount
// of the user's password store: the scan counts only the folder's own
// files, the clean leaves the store, and the log says a file inside it is on
// another disk (not a folder).
TEST(JunkMountedFileTest, ABindMountedFileInACacheFolderIsNeitherCountedNorRemoved)
{
    reset();
    const QString store = file("Documents/Passwords.kdbx", 0, QByteArray(40000, 'p'));
    file("Library/Caches/com.example.app/cache.db", 100);
    file("Library/Caches/com.example.app/deep/more.bin", 50);
    const QString token = file("Library/Caches/com.example.app/token", 0, "");
    const ScopedMount mount(ScopedMount::Kind::Bind, token, store);
    if (!mount.mounted())
        GTEST_SKIP() << "bind mounts are not allowed here";

    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    const ScaneOuputObjectPtr item = itemAt(engine, 0, path("Library/Caches/com.example.app"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->fileSize(), 150);

    engine.createCleanData();
    testing::internal::CaptureStderr();
    engine.clearDiskFile();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(TestFiles::read(store), QByteArray(40000, 'p'));
    EXPECT_EQ(TestFiles::read(token), QByteArray(40000, 'p'));
    EXPECT_FALSE(QFile::exists(path("Library/Caches/com.example.app/cache.db")));
    EXPECT_FALSE(QFile::exists(path("Library/Caches/com.example.app/deep")));
    EXPECT_NE(log.find("Not removed (a file inside it is on another disk)"), std::string::npos) << log;
    EXPECT_EQ(log.find("a folder inside it"), std::string::npos) << log;
}
