/*
 * Checks the single photo record and the group that holds such records. The first tests rename and
 * move real files and expect a record's path and name to change only when the file did, also while
 * other threads read them. The group tests run the selection rules for copies, newest and oldest,
 * then the totals and the sorting. Thumbnails load on a shared queue, so a test has to wait for
 * the queue and then run the event loop before it looks at the result.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QThread>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "photos/CustomerImage.h"
#include "photos/ImageArray.h"
#include "photos/PhotoFixture.h"
#include "platform/NotificationCenter.h"
#include "platform/OperationQueue.h"
#include "support/PairwiseCopyRule.h"
#include "support/TestFiles.h"

using namespace PhotoFixture;

namespace {

// A record can be made for a path with no file behind it, which the tests of rules that read only
// the path's text rely on.
CustomerImagePtr photoAt(const QString &full)
{
    return CustomerImage::create(full);
}

// EXIF orientation 6 means the picture is shown turned by a quarter, so 40x30 stored pixels are
// reported as 30*40, in the text and in both numbers.
TEST(PhotoRecord, OrientationSixSwapsTheSizeText)
{
    const QString upright = write(QStringLiteral("p/upright.jpg"), gradient(40, 30));
    EXPECT_EQ(photoAt(upright)->sizeString(), QStringLiteral("40*30"));
    const QString turned = write(QStringLiteral("p/turned.jpg"), gradient(40, 30));
    setExif(turned, {{"Exif.Image.Orientation", "6"}});
    qint64 width = 0;
    qint64 height = 0;
    EXPECT_EQ(photoAt(turned)->sizeString(&width, &height), QStringLiteral("30*40"));
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 40);
    TestFiles::write(path(QStringLiteral("p/not-a-picture.jpg")), QByteArray(20000, 'x'));
    EXPECT_EQ(photoAt(path(QStringLiteral("p/not-a-picture.jpg")))->sizeString(), QStringLiteral("0*0"));
}

// A name without the old extension gets it appended, in its old case. A name that already ends in
// those letters is kept even without a dot, so BeachJPG stays BeachJPG. A taken name gets a number
// before the extension.
TEST(PhotoRecord, RenameKeepsOrAddsTheExtension)
{
    const struct
    {
        const char *newName;
        bool takeBeach;
        const char *expected;
    } cases[] = {
        {"Beach", false, "Beach.JPG"},
        {"Beach", true, "Beach 1.JPG"},
        {"BeachJPG", false, "BeachJPG"},
        {"Beach.JPG", false, "Beach.JPG"},
    };
    int round = 0;
    for (const auto &c : cases) {
        // Each case has its own folder, or the Beach.JPG of an earlier case would take the name.
        const QString folder = QStringLiteral("rename%1").arg(round++);
        const QString original = path(folder + QStringLiteral("/IMG_1.JPG"));
        TestFiles::write(original, "photo");
        if (c.takeBeach)
            TestFiles::write(path(folder + QStringLiteral("/Beach.JPG")), "other");
        CustomerImagePtr photo = photoAt(original);
        ASSERT_TRUE(photo->rename(QString::fromLatin1(c.newName))) << c.newName;
        EXPECT_EQ(photo->name(), QString::fromLatin1(c.expected));
        EXPECT_EQ(photo->path(), path(folder + QLatin1Char('/') + QString::fromLatin1(c.expected)));
        EXPECT_EQ(TestFiles::read(photo->path()), QByteArray("photo"));
        EXPECT_FALSE(QFile::exists(original));
    }
}

// A taken name does not fail a move: a number goes before the extension, and the record takes the
// new path and name. The record may change only once the file has moved, or it would point at
// nothing.
TEST(PhotoRecord, MoveTakesAFreeNameAndAFailureLeavesTheRecord)
{
    const QString original = path(QStringLiteral("m/IMG_2.jpg"));
    TestFiles::write(original, "photo");
    TestFiles::write(path(QStringLiteral("target/IMG_2.jpg")), "other");
    CustomerImagePtr photo = photoAt(original);
    ASSERT_TRUE(photo->move(path(QStringLiteral("target"))));
    EXPECT_EQ(photo->path(), path(QStringLiteral("target/IMG_2 1.jpg")));
    EXPECT_EQ(photo->name(), QStringLiteral("IMG_2 1.jpg"));

    // A folder that does not exist: nothing moves and the record stays.
    const QString before = photo->path();
    EXPECT_FALSE(photo->move(path(QStringLiteral("missing-folder"))));
    EXPECT_EQ(photo->path(), before);
    EXPECT_EQ(photo->name(), QStringLiteral("IMG_2 1.jpg"));
    // A record whose file is gone cannot be renamed either.
    CustomerImagePtr gone = photoAt(path(QStringLiteral("m/gone.jpg")));
    EXPECT_FALSE(gone->rename(QStringLiteral("Beach")));
    EXPECT_EQ(gone->path(), path(QStringLiteral("m/gone.jpg")));
    EXPECT_EQ(gone->name(), QStringLiteral("gone.jpg"));
    // A slash would make the new name a path into another folder, so the rename is refused.
    EXPECT_FALSE(photo->rename(QStringLiteral("a/b")));
}

// A QString that one thread reads while another assigns it can come out torn or crash, so the
// record has to guard its path and name.
TEST(PhotoRecord, ThePathReadOnOtherThreadsWhileRenamesWriteItIsAlwaysWhole)
{
    const QString folder = path(QStringLiteral("race"));
    TestFiles::write(folder + QStringLiteral("/IMG_0.jpg"), "photo");
    CustomerImagePtr photo = photoAt(folder + QStringLiteral("/IMG_0.jpg"));
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    // Thumbnail loads and the "Found" total read the path and the name meanwhile.
    const auto reader = [&] {
        while (!done.load()) {
            const QString seen = photo->imagePath();
            const QString name = photo->name();
            // Path and name are two separate reads and a rename may fall between them, so each is
            // checked alone and not against the other.
            if (!seen.startsWith(folder + QStringLiteral("/IMG_")) || !name.startsWith(QStringLiteral("IMG_")))
                ++bad;
            photo->fileSize();
        }
    };
    QThread *first = QThread::create(reader);
    QThread *second = QThread::create(reader);
    first->start();
    second->start();
    // Odd rounds use a longer name than even ones (IMG_odd-name-1, IMG_2), so the path's length
    // changes with each rename.
    for (int i = 1; i <= 400; ++i)
        ASSERT_TRUE(photo->rename(QStringLiteral("IMG_%1").arg(i % 2 ? QStringLiteral("odd-name-%1").arg(i) : QString::number(i))));
    // The readers loop until this is set, so it must come before wait().
    done = true;
    first->wait();
    second->wait();
    delete first;
    delete second;
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(photo->path(), folder + QStringLiteral("/IMG_400.jpg"));
}

// The result tells which path is the copy: 1 the first, 2 the second, 0 neither. A copy is the
// path whose parts, without the extension, contain those of the other: h, Pictures and IMG_1 all
// occur in h, Pictures, Backup, IMG_1, so the Backup path is the copy.
TEST(PhotoRecord, CopyNamingRule)
{
    const struct
    {
        const char *first;
        const char *second;
        int expected;
    } cases[] = {
        {"/h/Pictures/IMG_1.jpg", "/h/Pictures/IMG_1 copy.jpg", 2}, {"/h/Pictures/IMG_1 copy.jpg", "/h/Pictures/IMG_1.jpg", 1},
        {"/h/Pictures/IMG_1.jpg", "/h/Pictures/Backup/IMG_1.jpg", 2}, {"/h/Pictures/Backup/IMG_1.jpg", "/h/Pictures/IMG_1.jpg", 1},
        {"/h/Holiday/sea.jpg", "/h/Work/chart.png", 0},
        {"/h/a/x.jpg", "/h/a/x.png", 1}, // equal without extensions: the first contains the second
    };
    for (const auto &c : cases)
        EXPECT_EQ(ImageArray::comparePath(QString::fromLatin1(c.first), QString::fromLatin1(c.second)), c.expected)
            << c.first << " " << c.second;

    // Each entry of the first list must be a substring of some entry of the second: ab is found in
    // xabx, d nowhere. An empty first list is contained in any list, even an empty one.
    EXPECT_TRUE(ImageArray::arrayContain({}, {}));
    EXPECT_TRUE(ImageArray::arrayContain({}, {QStringLiteral("a")}));
    EXPECT_FALSE(ImageArray::arrayContain({QStringLiteral("a")}, {}));
    EXPECT_TRUE(ImageArray::arrayContain({QStringLiteral("ab"), QStringLiteral("c")}, {QStringLiteral("xabx"), QStringLiteral("c")}));
    EXPECT_FALSE(ImageArray::arrayContain({QStringLiteral("ab"), QStringLiteral("d")}, {QStringLiteral("xabx"), QStringLiteral("c")}));
}

// A photo is checked when its path contains that of another in the group, so the copy is checked,
// while its original and the unrelated sea.jpg are not.
TEST(PhotoRecord, AutomaticSelectionChecksCopiesButNeverTheWholeGroup)
{
    ImageArrayPtr group = ImageArray::create({photoAt(QStringLiteral("/h/Pictures/IMG_1.jpg")),
        photoAt(QStringLiteral("/h/Pictures/IMG_1 copy.jpg")), photoAt(QStringLiteral("/h/Other/sea.jpg"))});
    group->setSelectWithType(ImageArray::kSelectAuto);
    EXPECT_EQ(group->selectType(), ImageArray::kSelectAuto);
    const CustomerImageList photos = group->images();
    EXPECT_FALSE(photos[0]->isCheck());
    EXPECT_TRUE(photos[1]->isCheck());
    EXPECT_FALSE(photos[2]->isCheck());

    // Name containments in a circle would check every photo: the first stays.
    ImageArrayPtr circle = ImageArray::create(
        {photoAt(QStringLiteral("/h/x/a.jpg")), photoAt(QStringLiteral("/h/a/x.jpg")), photoAt(QStringLiteral("/h/x/a.png"))});
    // The order of the parts does not matter, so h/x/a and h/a/x contain each other, and a.png
    // equals a.jpg without the extension. All three would be checked; releasing the first leaves
    // 2.
    circle->setSelectWithType(ImageArray::kSelectAuto);
    EXPECT_EQ(circle->selectCount(), 2);
    EXPECT_FALSE(circle->images().first()->isCheck());

    group->setSelectWithType(ImageArray::kSelectNone);
    EXPECT_EQ(group->selectCount(), 0);
}

// The automatic rule on thousands of photos answers at once with the checks
// of judging every pair, as on groups of a few.
TEST(PhotoRecord, AutomaticSelectionOnManyPhotosIsThatOfEveryPairJudged)
{
    QList<QStringList> groups = PairwiseCopyRule::randomGroups(300, 7);
    // 6000 photos make about 18 million pairs, so a rule that compares each pair's text risks the
    // time limit below.
    groups << PairwiseCopyRule::largeGroup(6000);
    for (const QStringList &paths : std::as_const(groups)) {
        CustomerImageList photos;
        for (const QString &path : paths)
            photos << photoAt(path);
        const ImageArrayPtr group = ImageArray::create(photos);
        QElapsedTimer timer;
        timer.start();
        group->setSelectWithType(ImageArray::kSelectAuto);
        ASSERT_LT(timer.elapsed(), 5000);
        QList<bool> checks;
        for (const CustomerImagePtr &photo : group->images())
            checks << photo->isCheck();
        // Large groups are compared with a separate reference. keepingOne then applies the
        // exception that a group is never checked whole.
        const QList<bool> expected = paths.size() > 100 ? PairwiseCopyRule::checksCopyByCopy(paths) : PairwiseCopyRule::checks(paths);
        ASSERT_EQ(checks, PairwiseCopyRule::keepingOne(expected)) << paths.join(QStringLiteral(" | ")).left(500).toStdString();
    }
}

TEST(PhotoRecord, NewestAndOldestRules)
{
    // Files made one after another have increasing creation dates.
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files.append(path(QStringLiteral("dates/%1.jpg").arg(i)));
        TestFiles::write(files.last(), "x");
        // Without the pause the files could share a creation date, and then neither rule would
        // check a photo.
        QThread::msleep(30);
    }
    // The newest sits at index 1 and the oldest at index 2, so the rules have to compare dates and
    // cannot go by position.
    ImageArrayPtr group = ImageArray::create({photoAt(files[1]), photoAt(files[2]), photoAt(files[0])});
    group->setSelectWithType(ImageArray::kSelectNewest);
    EXPECT_EQ(group->selectCount(), 1);
    EXPECT_TRUE(group->images()[1]->isCheck());
    group->setSelectWithType(ImageArray::kSelectOldest);
    EXPECT_EQ(group->selectCount(), 1);
    EXPECT_TRUE(group->images()[2]->isCheck());

    // Every photo shares the date: neither rule checks anything.
    ImageArrayPtr same = ImageArray::create({photoAt(files[0]), photoAt(files[0]), photoAt(files[0])});
    // Set beforehand to show that a rule clears old checks even when it picks nothing.
    same->images()[0]->setIsCheck(true);
    same->setSelectWithType(ImageArray::kSelectNewest);
    EXPECT_EQ(same->selectCount(), 0);
    same->setSelectWithType(ImageArray::kSelectOldest);
    EXPECT_EQ(same->selectCount(), 0);
}

TEST(PhotoRecord, SizeAndDateCountOnlyShownPhotos)
{
    TestFiles::write(path(QStringLiteral("s/a.jpg")), QByteArray(300, 'a'));
    TestFiles::write(path(QStringLiteral("s/b.jpg")), QByteArray(500, 'b'));
    ImageArrayPtr group = ImageArray::create({photoAt(path(QStringLiteral("s/a.jpg"))), photoAt(path(QStringLiteral("s/b.jpg")))});
    // Photos start as not shown, so the group counts 0 bytes and has no valid date although both
    // files exist. With only b shown it is 500, not 800.
    EXPECT_EQ(group->size(), 0);
    EXPECT_FALSE(group->date().isValid());
    group->images()[1]->setIsShow(true);
    EXPECT_EQ(group->size(), 500);
    EXPECT_TRUE(group->date().isValid());

    group->images()[0]->setIsShow(true);
    group->sortImages(1, true);
    EXPECT_EQ(group->images()[0]->name(), QStringLiteral("b.jpg"));
    group->sortImages(1, false);
    EXPECT_EQ(group->images()[0]->name(), QStringLiteral("a.jpg"));
    group->sortImages(0, true);
    EXPECT_EQ(group->images()[0]->name(), QStringLiteral("b.jpg"));
    group->sortImages(0, false);
    EXPECT_EQ(group->images()[0]->name(), QStringLiteral("a.jpg"));
    // An unknown key leaves the order alone: a stays first, although true would bring b to the
    // front with key 0 or 1.
    group->sortImages(7, true);
    EXPECT_EQ(group->images()[0]->name(), QStringLiteral("a.jpg"));
}

TEST(PhotoRecord, ThumbnailLoadsOnceAndAnUnreadablePictureIsNotReadAgain)
{
    const QString good = write(QStringLiteral("t/good.jpg"), gradient(200, 50));
    TestFiles::write(path(QStringLiteral("t/bad.jpg")), QByteArray(20000, 'x'));
    CustomerImagePtr photo = photoAt(good);
    CustomerImagePtr broken = photoAt(path(QStringLiteral("t/bad.jpg")));
    QObject owner;
    int loaded = 0;
    NotificationCenter::defaultCenter().addObserver(&owner, CustomerImage::kLoadFinish, [&](const Notification &note) {
        EXPECT_EQ(note.object.value<CustomerImagePtr>(), photo);
        ++loaded;
    });
    photo->loadImage();
    broken->loadImage();
    // The queue comes first: a notice from a load reaches the observer once events are processed
    // here, so processing them earlier could miss it.
    CustomerImage::imageLoadQueue().waitUntilAllOperationsAreFinished();
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded, 1);
    const cv::Mat thumbnail = photo->thumbnail();
    // Thumbnails are 100 rows high and keep the proportions: 200x50 doubles to 400x100.
    EXPECT_EQ(thumbnail.rows, 100);
    EXPECT_EQ(thumbnail.cols, 400);
    EXPECT_FALSE(photo->loading());

    EXPECT_TRUE(broken->thumbnail().empty());
    // loading() stays true after a failed load, while a successful one sets it back to false.
    EXPECT_TRUE(broken->loading());
    // The picture becomes readable, yet the record does not try again.
    write(QStringLiteral("t/bad.jpg"), gradient(20, 20));
    broken->loadImage();
    CustomerImage::imageLoadQueue().waitUntilAllOperationsAreFinished();
    QCoreApplication::processEvents();
    EXPECT_TRUE(broken->thumbnail().empty());
    EXPECT_EQ(loaded, 1);
}

// The greater face distance sorts first, 9 before 5, and the reversed call must be false, as a
// sort needs a strict order.
TEST(PhotoRecord, FaceDistanceAndPointOrders)
{
    CustomerImagePtr a = photoAt(QStringLiteral("/a"));
    CustomerImagePtr b = photoAt(QStringLiteral("/b"));
    a->setFaceDistance(5);
    b->setFaceDistance(9);
    EXPECT_TRUE(CustomerImage::compareWithSort(b, a));
    EXPECT_FALSE(CustomerImage::compareWithSort(a, b));
}

} // namespace
