#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "platform/Bookmark.h"
#include "platform/UserDefaults.h"
#include "public/HomeFolderGrant.h"
#include "support/TestEnvironment.h"

namespace {

TEST(HomeFolderGrant, AcceptsTheHomeFolderAndTheFoldersAboveItOnly)
{
    const QString home = "/home/u";
    struct Case
    {
        const char *chosen;
        bool accepted;
    };
    const Case cases[] = {
        {"/home/u", true}, // the home folder itself
        {"/home/u/", true}, // the same, as a panel may write it
        {"/home", true}, // the folder that holds every user's folder
        {"/", true}, // the root
        {"/home/u/Documents", false}, // a folder inside the home folder
        {"/home/us", false}, // a sibling whose name begins like the home's
        {"/home/other", false}, // another sibling
        {"/ho", false}, // a prefix of the text that is no folder above it
        {"/home/u2", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HomeFolderGrant::accepts(c.chosen, home), c.accepted) << c.chosen;
}

TEST(HomeFolderGrant, StoresABookmarkThatResolvesToTheChosenFolder)
{
    UserDefaults::standard().clear();
    const QString home = TestEnvironment::home();
    const QString url = HomeFolderGrant::storeBookmark(home);
    EXPECT_EQ(QUrl(url).toLocalFile(), home);

    UserDefaults reread(UserDefaults::standardFilePath());
    const QByteArray data = reread.dataForKey("searchLocationKey");
    ASSERT_FALSE(data.isEmpty());
    bool stale = true;
    EXPECT_EQ(Bookmark::resolve(data, &stale), home);
    EXPECT_FALSE(stale);
}

TEST(HomeFolderGrant, AFolderWithoutABookmarkKeepsTheEarlierOne)
{
    UserDefaults::standard().clear();
    ASSERT_FALSE(HomeFolderGrant::storeBookmark(TestEnvironment::home()).isEmpty());
    const QByteArray earlier = UserDefaults::standard().dataForKey("searchLocationKey");

    EXPECT_TRUE(HomeFolderGrant::storeBookmark(TestEnvironment::root() + "/no-such-folder").isEmpty());
    EXPECT_EQ(UserDefaults::standard().dataForKey("searchLocationKey"), earlier);
}

} // namespace
