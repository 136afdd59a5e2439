/*
 * Checks the records behind the application list: what a fresh one reads, how an application's
 * tick state follows from its rows, how its display name is cut, and how applications and rows are
 * ordered. Most of it works on records built in memory by the small helpers; the last test
 * measures a real bundle in the test home. The application order also depends on the source held
 * by the shared SettingModel, so the sort test sets it for each case and clears it at the end.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "public/DataSource.h"
#include "public/ItemSort.h"
#include "public/SettingModel.h"
#include "support/TestEnvironment.h"
#include "uninstaller/AppItem.h"

namespace {
SubAppFileObjPtr row(const QString &path, qint64 size, bool checked = false)
{
    SubAppFileObjPtr r = SubAppFileObj::create();
    r->setPath(path);
    r->setSize(size);
    r->setIsCheck(checked);
    return r;
}

AppItemPtr app(const QString &name, qint64 size, qint64 selected = AppItem::None)
{
    AppItemPtr a = AppItem::create();
    a->setName(name);
    a->setSize(size);
    a->setIsSelected(selected);
    return a;
}

QStringList names(const AppItemList &list)
{
    QStringList out;
    for (const AppItemPtr &a : list)
        out.append(a->name());
    return out;
}
} // namespace

TEST(AppRecordsTest, FreshItemReadsEmptyNotNull)
{
    AppItem item;
    // A default QString is null as well as empty, so both checks are needed to tell an empty text
    // from an unset one.
    for (const QString &text : {item.name(), item.path(), item.bundleID(), item.executableString()}) {
        EXPECT_FALSE(text.isNull());
        EXPECT_TRUE(text.isEmpty());
    }
    EXPECT_EQ(item.isSelected(), AppItem::None);
    EXPECT_FALSE(item.isSystemApp());
    EXPECT_FALSE(item.hasFileDatas());
    EXPECT_EQ(item.size(), 0);
    EXPECT_TRUE(item.aliasPath().isEmpty());

    SubAppFileObj fresh;
    EXPECT_EQ(fresh.type(), SubAppFileObj::File);
    EXPECT_FALSE(fresh.isCheck());
    EXPECT_FALSE(fresh.noFile());
}

// The state comes from the rows once a row list has been set, even an empty one; before that the
// stored value is returned.
TEST(AppRecordsTest, CheckStatusWithAndWithoutRows)
{
    AppItem item;
    // Some stays stored for the whole test, so a None or All below can only have come from the
    // rows.
    item.setIsSelected(AppItem::Some);
    // No row list: the stored state.
    EXPECT_EQ(item.checkStatus(), AppItem::Some);
    // An empty row list: none, whatever is stored.
    item.setFileDatas({});
    EXPECT_EQ(item.checkStatus(), AppItem::None);

    struct Case
    {
        QList<bool> checks;
        qint64 expected;
    };
    // No tick gives None, one of two gives Some, two of two give All.
    const QList<Case> cases = {{{false, false}, AppItem::None}, {{true, false}, AppItem::Some}, {{true, true}, AppItem::All}};
    for (const Case &c : cases) {
        SubAppFileObjList rows;
        for (bool check : c.checks)
            rows.append(row(QStringLiteral("/x"), 1, check));
        item.setFileDatas(rows);
        EXPECT_EQ(item.checkStatus(), c.expected);
        // Derived only: the stored value stays.
        EXPECT_EQ(item.isSelected(), AppItem::Some);
    }
}

TEST(AppRecordsTest, SetItemEnableSetsRowsAndStoredState)
{
    AppItem bare;
    bare.setItemEnable(true);
    EXPECT_EQ(bare.isSelected(), AppItem::All);
    EXPECT_FALSE(bare.hasFileDatas());
    bare.setItemEnable(false);
    EXPECT_EQ(bare.isSelected(), AppItem::None);

    AppItem item;
    // One row starts unticked and one ticked, so enabling has to change the first and leave the
    // second on.
    const SubAppFileObjList rows = {row(QStringLiteral("/a"), 1), row(QStringLiteral("/b"), 2, true)};
    item.setFileDatas(rows);
    item.setItemEnable(true);
    EXPECT_TRUE(rows[0]->isCheck() && rows[1]->isCheck());
    EXPECT_EQ(item.isSelected(), AppItem::All);
    EXPECT_EQ(item.checkStatus(), AppItem::All);
    item.setItemEnable(false);
    // Negating the "or" demands that both rows are off, not just one of them.
    EXPECT_FALSE(rows[0]->isCheck() || rows[1]->isCheck());
    EXPECT_EQ(item.isSelected(), AppItem::None);
}

TEST(AppRecordsTest, NameWithoutExtension)
{
    // Only the last extension goes, so "My.Tool.app" keeps "My.Tool". ".app" stays whole, since
    // cutting it would leave no name.
    const QList<QPair<QString, QString>> cases
        = {{"Foo.app", "Foo"}, {"My.Tool.app", "My.Tool"}, {"Plain", "Plain"}, {".app", ".app"}, {"", ""}};
    for (const auto &c : cases) {
        AppItem item;
        item.setName(c.first);
        EXPECT_EQ(item.nameWithoutExtension(), c.second) << c.first.toStdString();
    }
    // With a path, only the bundle's extension goes, and only once.
    const QList<std::tuple<QString, QString, QString>> withPath = {{"draw.io.app", "/A/draw.io.app", "draw.io"},
        {"draw.io", "/Trash/draw.io.app", "draw.io"}, {"Clock", "/W/Clock.wdgt", "Clock"}, {"Notes 1.5", "/p/notes@x.xpi", "Notes 1.5"}};
    // The path decides which ending may go. "draw.io" at /Trash/draw.io.app does not end in ".app"
    // and stays whole, and the ".5" of "Notes 1.5" is kept because the path ends in ".xpi".
    for (const auto &[name, path, expected] : withPath) {
        AppItem item;
        item.setName(name);
        item.setPath(path);
        EXPECT_EQ(item.nameWithoutExtension(), expected) << path.toStdString();
    }
}

TEST(AppRecordsTest, SortKeysAndDirections)
{
    const AppItemList base = {app("beta", 30, AppItem::Some), app("Alpha", 10, AppItem::None), app("gamma", 20, AppItem::All)};
    struct Case
    {
        qint64 type;
        qint64 asc;
        QStringList expected;
    };
    // Ascending means largest first for sizes (30, 20, 10) and All, Some, None for the selection,
    // while names run from A to Z. Descending is the exact reverse in each case.
    const QList<Case> cases = {
        {DataSource::Size, DataSource::Ascending, {"beta", "gamma", "Alpha"}},
        {DataSource::Size, DataSource::Descending, {"Alpha", "gamma", "beta"}},
        {DataSource::Name, DataSource::Ascending, {"Alpha", "beta", "gamma"}},
        {DataSource::Name, DataSource::Descending, {"gamma", "beta", "Alpha"}},
        {DataSource::Selection, DataSource::Ascending, {"gamma", "beta", "Alpha"}},
        {DataSource::Selection, DataSource::Descending, {"Alpha", "beta", "gamma"}},
        // Any other key sorts by name.
        {DataSource::Date, DataSource::Ascending, {"Alpha", "beta", "gamma"}},
    };
    for (const Case &c : cases) {
        auto source = std::make_shared<DataSource>(c.type, c.asc);
        SettingModel::shareSettingModel().setSource(source);
        // The sort works in place, so each case starts from a copy in the same unsorted order.
        AppItemList list = base;
        ItemSort::sort(list, [](const AppItemPtr &a, const AppItemPtr &b) { return a->compareWithSort(*b) < 0; });
        EXPECT_EQ(names(list), c.expected) << c.type << " " << c.asc;
    }
    // The model is shared by the whole process; a source left here would decide the order in later
    // tests.
    SettingModel::shareSettingModel().setSource(nullptr);
}

TEST(AppRecordsTest, RowOrderPutsBundlesFirstThenLargest)
{
    SubAppFileObjPtr small = row("/h/Library/Caches/small", 5);
    SubAppFileObjPtr big = row("/h/Library/Logs/big", 500);
    SubAppFileObjPtr bundle = row("/Applications/Foo.app", 1);
    SubAppFileObjPtr bundle2 = row("/Applications/Bar.app", 900);
    // The bundle of size 1 must still pass the log of size 500, so being a bundle outweighs size.
    SubAppFileObjList rows = {small, bundle, big, bundle2};
    ItemSort::sort(rows, &SubAppFileObj::compare);
    ASSERT_EQ(rows.size(), 4);
    // Both bundles lead (whichever asks wins, so their order is any), then by size.
    EXPECT_TRUE(rows[0]->path().endsWith(".app") && rows[1]->path().endsWith(".app"));
    EXPECT_EQ(rows[2], big);
    EXPECT_EQ(rows[3], small);
    EXPECT_EQ(bundle->compare(*bundle2), -1);
    EXPECT_EQ(bundle2->compare(*bundle), -1);
    EXPECT_EQ(small->compare(*bundle), 1);
    // A row compared with itself gives 0, so neither side goes first.
    EXPECT_EQ(small->compare(*small), 0);
}

TEST(AppRecordsTest, StartLoadSizeMeasuresBundleAndItsRow)
{
    const QString bundle = TestEnvironment::home() + QStringLiteral("/Applications/Foo.app");
    ASSERT_TRUE(QDir().mkpath(bundle + "/Contents"));
    QFile file(bundle + "/Contents/data");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This is the only file in the bundle, so the expected size is exactly its 4000 bytes and
    // folders add nothing.
    file.write(QByteArray(4000, 'x'));
    file.close();
    AppItem item;
    item.setPath(bundle);
    SubAppFileObjPtr bundleRow = row(bundle, 0);
    // The first row has the bundle's own path and starts at 0, so its later 4000 shows that the
    // measured size was handed on to it.
    item.setFileDatas({bundleRow, row("/elsewhere", 7)});
    // Raised by hand so that the last check proves startLoadSize lowers it. The results are read
    // straight after the call, so the measuring must be finished when it returns.
    item.setIsSizeLoading(true);
    item.startLoadSize();
    EXPECT_EQ(item.size(), 4000);
    EXPECT_EQ(bundleRow->size(), 4000);
    EXPECT_FALSE(item.isSizeLoading());
}
