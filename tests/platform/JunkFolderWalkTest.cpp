#include <gtest/gtest.h>

#include "ScanCode/JunkTestHome.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "public/CommonFunction.h"
#include "support/TestFiles.h"

using namespace JunkTestHome;

class JunkFolderWalkTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
};

TEST_F(JunkFolderWalkTest, FolderSumsCountEmptyFilesAsAThousandAndHiddenFilesAndSkipLinks)
{
    file("Library/Caches/a/empty");
    file("Library/Caches/a/ten", 10);
    EXPECT_EQ(JunkFolderWalk::directorySize(path("Library/Caches/a")), 1010);

    file("Library/Caches/b/deep/er/.hidden", 7);
    file("Library/Caches/b/.dotfolder/inside", 3);
    EXPECT_EQ(JunkFolderWalk::directorySize(path("Library/Caches/b")), 10);

    // A link to a large folder adds nothing, nor does a link to a file.
    file("outside/big/one", 50000);
    file("Library/Caches/c/real", 5);
    link(path("outside/big"), "Library/Caches/c/toFolder");
    link(path("outside/big/one"), "Library/Caches/c/toFile");
    EXPECT_EQ(JunkFolderWalk::directorySize(path("Library/Caches/c")), 5);

    // A folder that is itself a link is not entered; a file or nothing gives 0.
    link(path("outside/big"), "Library/Caches/linked");
    EXPECT_EQ(JunkFolderWalk::directorySize(path("Library/Caches/linked")), 0);
    EXPECT_EQ(JunkFolderWalk::directorySize(path("Library/Caches/c/real")), 0);
    EXPECT_EQ(JunkFolderWalk::directorySize(path("Library/Caches/missing")), 0);
}

TEST_F(JunkFolderWalkTest, ACancelledWalkStopsAtOnce)
{
    for (int i = 0; i < 20; ++i)
        file(QString("Library/Caches/t/%1/f").arg(i), 10);
    std::atomic<bool> cancelled{true};
    EXPECT_EQ(JunkFolderWalk::directorySize(path("Library/Caches/t"), &cancelled), 0);
    // A listing ends too, and says it is not complete.
    bool complete = true;
    EXPECT_TRUE(JunkFolderWalk::list(path("Library/Caches/t"), &complete, &cancelled).isEmpty());
    EXPECT_FALSE(complete);
    cancelled = false;
    EXPECT_EQ(JunkFolderWalk::directorySize(path("Library/Caches/t"), &cancelled), 200);
    EXPECT_EQ(JunkFolderWalk::list(path("Library/Caches/t"), &complete, &cancelled).size(), 20);
    EXPECT_TRUE(complete);
}

TEST_F(JunkFolderWalkTest, ListingsNeverGoThroughALink)
{
    file("outside/real/x", 4);
    link(path("outside/real"), "Library/Caches/viaLink");
    EXPECT_TRUE(JunkFolderWalk::list(path("Library/Caches/viaLink")).isEmpty());

    const QList<JunkFolderWalk::Entry> entries = JunkFolderWalk::list(path("Library/Caches"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().name, "viaLink");
    EXPECT_TRUE(entries.first().isLink);
    EXPECT_FALSE(entries.first().isDir);

    // A folder below a linked folder is not a real folder of the home tree.
    const QString home = TestEnvironment::home();
    EXPECT_FALSE(JunkFolderWalk::isRealFolder(path("Library/Caches/viaLink"), home));
    link(path("outside"), "Library/Linked");
    EXPECT_FALSE(JunkFolderWalk::isRealFolder(path("Library/Linked/real"), home));
    EXPECT_TRUE(JunkFolderWalk::isRealFolder(path("outside/real"), home));
    EXPECT_FALSE(JunkFolderWalk::isRealFolder(path("outside/real/x"), home));
}

// Deeper than one path may be long: every level still counts, in both sums.
TEST_F(JunkFolderWalkTest, TreesDeeperThanTheLongestPathAreCountedWhole)
{
    const int depth = 3000;
    const QString root = path("Library/Caches/deep");
    TestFiles::deepTree(root, depth, "abc");
    EXPECT_EQ(JunkFolderWalk::directorySize(root), 3 * depth);
    EXPECT_EQ(CommonFunction::directorySize(root), 3 * depth);
    EXPECT_TRUE(FileRemover::instance().removeItem(root));
}
