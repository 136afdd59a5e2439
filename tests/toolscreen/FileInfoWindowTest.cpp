/*
 * Checks that the info window gives a symbolic link's own kind, size and folder, both while its
 * target exists and after the target is removed.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "public/CommonFunction.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "toolscreen/FileInfoWindow.h"

namespace {

TEST(FileInfoWindow, ALinkIsDescribedAsItselfNotAsWhatItPointsTo)
{
    const QString home = TestEnvironment::home();
    const QString target = home + "/Library/Caches/com.example.target";
    // With 50,000 bytes in the target, a size taken through the link would differ clearly from the
    // link's own.
    TestFiles::write(target + "/big", QByteArray(50'000, 'x'));
    const QString link = home + "/Library/Caches/com.example.link";
    ASSERT_TRUE(QFile::link(target, link));
    // A link's size is the byte length of the path it stores, hence the encoded name rather than
    // the count of QString characters.
    const qint64 linkSize = QFile::encodeName(target).size();

    FileInfoWindow info(link);
    EXPECT_EQ(info.valueOf("Kind"), "Symbolic link");
    EXPECT_EQ(info.valueOf("Size"), CommonFunction::getSizeString(linkSize));
    EXPECT_EQ(info.valueOf("Where"), home + "/Library/Caches");
    EXPECT_FALSE(info.valueOf("Modified").isEmpty());

    // A link whose target is gone is still there to describe.
    ASSERT_TRUE(QDir(target).removeRecursively());
    FileInfoWindow dangling(link);
    EXPECT_EQ(dangling.valueOf("Kind"), "Symbolic link");
    EXPECT_EQ(dangling.valueOf("Size"), CommonFunction::getSizeString(linkSize));
}

} // namespace
