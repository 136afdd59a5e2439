/*
 * Runs metadata queries over files and folders made through the fixture's helpers, and checks
 * which items are found, with what attributes and in what order. Most tests build a query with
 * largeQuery() or create() and pass it to gather(), which sets the finish callback, starts the
 * query and serves an event loop until the callback ends it. Results are read once that has
 * happened. The query factory is shared by the whole process, so a test that replaces it has to
 * put the default back. Type trees and sorting are reached through static methods and need no
 * query at all.
 */
#include <QEventLoop>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

#include "large-old/LargeOldFixture.h"
#include "platform/MetadataQuery.h"

using namespace LargeOldFixture;

namespace {

// Starts the query and serves the main thread until it reports; the paths
// it found, in result order.
QStringList gather(const MetadataQuery::Ptr &query)
{
    QEventLoop loop;
    bool finished = false;
    // Set before start() so that no report can be missed. The callback refers to locals of this
    // call, so it must not run once gather() has returned.
    query->setDidFinishGathering([&] {
        finished = true;
        loop.quit();
    });
    EXPECT_TRUE(query->start());
    // Bounds the wait to 30 seconds. The timer quits the loop without setting finished, so a query
    // that never reports fails the next check instead of hanging the run.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(query->isGathering());
    QStringList paths;
    for (const MetadataQuery::Item &item : query->results())
        paths.append(item.path());
    return paths;
}

MetadataQuery::Ptr largeQuery(const QStringList &scopes)
{
    MetadataQuery::Ptr query = MetadataQuery::create();
    query->setSearchScopes(scopes);
    // The size limit is strict, and an application bundle passes whatever its size: 5000000 bytes
    // stay out, 5000001 get in, and so does an app holding 10 bytes.
    query->setFilter(
        [](const MetadataQuery::Item &item) { return item.fsSize() > 5000000 || item.conformsTo(MetadataQuery::kApplicationBundle); });
    // The flag true means ascending. Letter case is ignored, so above.bin precedes Big.bundle,
    // although 'B' sorts before 'a' by character code.
    query->setSortDescriptors({{MetadataQuery::kDisplayName, true}});
    return query;
}

} // namespace

TEST(MetadataQuery, ReturnsLargeItemsAndBundlesButNothingHiddenLinkedOrInsidePackages)
{
    const QString exact = file("scope/exact.bin", 5000000);
    const QString above = file("scope/sub/above.bin", 5000001);
    const QString tinyApp = folder("scope/Tiny.app");
    file("scope/Tiny.app/Contents/MacOS/tiny", 10);
    // Not an application bundle, so it has to pass by its total size. huge.bin is above the limit
    // by itself, so it would be listed too if the query looked for items inside packages.
    file("scope/Big.bundle/Contents/huge.bin", 6000000);
    file("scope/Big.bundle/Contents/more.bin", 0);
    const QString bigBundle = path("scope/Big.bundle");
    file("scope/Fat.app/Contents/inner.bin", 9000000);
    const QString fatApp = path("scope/Fat.app");
    // Both hidden files are above the limit, so only the leading dot, on the file or on its
    // folder, can keep them out.
    file("scope/.hidden.bin", 7000000);
    file("scope/.dotfolder/inside.bin", 7000000);
    file("outside/target.bin", 8000000);
    link(path("outside/target.bin"), "scope/fileLink.bin");
    link(path("outside"), "scope/folderLink");
    // This link leads back to the scope itself: a walk that followed it would meet the same
    // folders again and again.
    link(path("scope"), "scope/sub/loop");

    const QStringList found = gather(largeQuery({path("scope")}));
    // Sorted by display name, letter case aside.
    EXPECT_EQ(found, (QStringList{above, bigBundle, fatApp, tinyApp}));
    EXPECT_FALSE(found.contains(exact));

    const QList<MetadataQuery::Item> items = largeQuery({path("scope")})->results();
    EXPECT_TRUE(items.isEmpty()); // a query not started has no results
}

TEST(MetadataQuery, ItemAttributes)
{
    // The age of 1000 seconds is the one given to file() for movie.mov below, so the two dates are
    // compared in whole seconds.
    const QDateTime modified = QDateTime::currentDateTime().addSecs(-1000);
    file("scope/movie.mov", 6000000, 1000);
    file("scope/Pack.bundle/a", 0);
    file("scope/Pack.bundle/b", 7000000);
    link(path("scope/Pack.bundle/a"), "scope/Pack.bundle/link");
    MetadataQuery::Ptr query = MetadataQuery::create();
    query->setSearchScopes({path("scope")});
    // Drops plain folders but keeps packages, which are folders too. What lies inside Pack.bundle
    // is not reported separately, which leaves two items.
    query->setFilter([](const MetadataQuery::Item &item) { return !item.isDirectory() || item.conformsTo("com.apple.package"); });
    gather(query);
    const QList<MetadataQuery::Item> items = query->results();
    // An assertion that ends the test, because at(0) and at(1) below need both items to exist.
    ASSERT_EQ(items.size(), 2);

    // Sorted by path without descriptors.
    const MetadataQuery::Item &pack = items.at(0);
    EXPECT_EQ(pack.displayName(), "Pack.bundle");
    // An empty file counts 1000 bytes; the link its own size.
    EXPECT_EQ(pack.fsSize(), 1000 + 7000000 + QFile::encodeName(path("scope/Pack.bundle/a")).size());
    EXPECT_TRUE(pack.conformsTo("com.apple.package"));
    EXPECT_FALSE(pack.conformsTo(MetadataQuery::kApplicationBundle));

    const MetadataQuery::Item &movie = items.at(1);
    EXPECT_EQ(movie.value(MetadataQuery::kPath).toString(), path("scope/movie.mov"));
    EXPECT_EQ(movie.value(MetadataQuery::kDisplayName).toString(), "movie.mov");
    EXPECT_EQ(movie.value(MetadataQuery::kFSSize).toLongLong(), 6000000);
    EXPECT_EQ(movie.contentChangeDate().toSecsSinceEpoch(), modified.toSecsSinceEpoch());
    // A found item may have no date of last use; value() then gives an invalid variant, which
    // callers must tell from a real date.
    EXPECT_FALSE(movie.value(MetadataQuery::kLastUsedDate).isValid());
    EXPECT_TRUE(movie.conformsTo("public.movie"));
    EXPECT_FALSE(movie.conformsTo(MetadataQuery::kImage));
}

TEST(MetadataQuery, ContentTypeTrees)
{
    const struct
    {
        const char *name;
        bool folder;
        const char *conforms;
        // Has a trailing underscore because "not" is an operator keyword in C++.
        const char *not_;
    } cases[] = {
        {"photo.JPG", false, "public.image", "public.archive"},
        {"song.mp3", false, "public.audio", "public.movie"},
        {"clip.mp4", false, "public.movie", "public.audio"},
        {"backup.zip", false, "public.archive", "public.content"},
        {"backup.tar.gz", false, "public.archive", "public.content"},
        {"setup.dmg", false, "public.disk-image", "public.content"},
        {"disc.iso", false, "public.disk-image", "public.content"},
        {"installer.pkg", false, "com.apple.installer-package-archive", "com.apple.package"},
        {"report.pdf", false, "public.content", "public.archive"},
        {"letter.docx", false, "public.content", "public.archive"},
        {"notes.txt", false, "public.text", "public.archive"},
        {"blob.unknownext", false, "public.item", "public.content"},
        {"Photos.app", true, "com.apple.application-bundle", "public.folder"},
        {"Kit.framework", true, "com.apple.package", "com.apple.application-bundle"},
        {"Plain", true, "public.folder", "com.apple.package"},
        {"Fake.app", false, "public.item", "com.apple.application-bundle"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is created under /x, so the type has to follow from the name and the folder
        // flag. That flag decides for Photos.app, an application bundle as a folder, and Fake.app,
        // a plain item as a file.
        const QStringList tree = MetadataQuery::contentTypeTree(QStringLiteral("/x/") + c.name, c.folder);
        EXPECT_TRUE(tree.contains(QString::fromLatin1(c.conforms))) << qPrintable(tree.join(' '));
        EXPECT_FALSE(tree.contains(QString::fromLatin1(c.not_))) << qPrintable(tree.join(' '));
    }
}

TEST(MetadataQuery, CannotStartWithoutAListableScope)
{
    file("scope/file.bin", 10);
    folder("real");
    link(path("real"), "linkedScope");
    MetadataQuery::Ptr query = MetadataQuery::create();
    // None of the three can be listed: one does not exist, one is a file, and one is a link, which
    // is refused although it leads to a real folder.
    query->setSearchScopes({path("missing"), path("scope/file.bin"), path("linkedScope")});
    EXPECT_FALSE(query->start());

    // One listable scope is enough; a query starts once.
    MetadataQuery::Ptr second = MetadataQuery::create();
    second->setSearchScopes({path("missing"), path("real")});
    // An empty folder still gives a report, just without items; gather() itself checks that the
    // callback came.
    EXPECT_TRUE(gather(second).isEmpty());
    EXPECT_FALSE(second->start());
}

TEST(MetadataQuery, AStoppedQueryDoesNotReport)
{
    for (int i = 0; i < 50; ++i)
        file(QStringLiteral("scope/d%1/f.bin").arg(i), 6000000);
    MetadataQuery::Ptr query = largeQuery({path("scope")});
    bool told = false;
    query->setDidFinishGathering([&told] { told = true; });
    ASSERT_TRUE(query->start());
    query->stop();
    EXPECT_TRUE(query->isStopped());
    EXPECT_FALSE(query->isGathering());
    QEventLoop loop;
    // Reports need the main thread's event loop, so it is served for 300 ms after the stop;
    // without this a late report would go unnoticed.
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(told);
}

TEST(MetadataQuery, AFactoryMakesTheQueries)
{
    class Fake : public MetadataQuery
    {
    public:
        bool start() override
        {
            // Hands over a made-up item without looking at the disk, so the path need not exist.
            finishGathering({Item("/given/one", 1, QDateTime::currentDateTime())});
            return true;
        }
    };
    MetadataQuery::setFactory([] { return std::make_shared<Fake>(); });
    EXPECT_EQ(gather(MetadataQuery::create()), QStringList{"/given/one"});
    // A null factory brings the default queries back; otherwise later tests in this process would
    // receive a Fake, whose class is local to this test.
    MetadataQuery::setFactory(nullptr);
    EXPECT_EQ(dynamic_cast<Fake *>(MetadataQuery::create().get()), nullptr);
}

TEST(MetadataQuery, SortDescriptors)
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<MetadataQuery::Item> items{MetadataQuery::Item("/b/b", 3, now.addSecs(-3)), MetadataQuery::Item("/a/B", 1, now.addSecs(-1)),
        MetadataQuery::Item("/c/a", 3, now.addSecs(-2))};
    // Captures the list by reference, so each call shows the order left by the latest sort, which
    // works in place.
    const auto paths = [&items] {
        QStringList out;
        for (const auto &item : items)
            out.append(item.path());
        return out;
    };
    // The flag false means descending: sizes 3, 3, 1, with /b/b before /c/a because the tie falls
    // to the path.
    MetadataQuery::sortItems(items, {{MetadataQuery::kFSSize, false}});
    EXPECT_EQ(paths(), (QStringList{"/b/b", "/c/a", "/a/B"})); // equal sizes by path
    // Oldest first: 3, then 2, then 1 second before now.
    MetadataQuery::sortItems(items, {{MetadataQuery::kContentChangeDate, true}});
    EXPECT_EQ(paths(), (QStringList{"/b/b", "/c/a", "/a/B"}));
    MetadataQuery::sortItems(items, {{MetadataQuery::kDisplayName, true}});
    EXPECT_EQ(paths(), (QStringList{"/c/a", "/a/B", "/b/b"})); // letter case aside, then by path
    MetadataQuery::sortItems(items, {});
    EXPECT_EQ(paths(), (QStringList{"/a/B", "/b/b", "/c/a"}));
}
