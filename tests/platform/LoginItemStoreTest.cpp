/*
 * Exercises LoginItemStore against real property list files in a temporary folder: reading
 * entries, adding and removing them, and announcing changes. Most tests write a list or let the
 * store create one, change it through the store, then read it back through the store or straight
 * from disk. Reading the bytes directly shows what the store kept, such as the file's form and
 * keys it has no use for. An entry finds its application through an alias record, and one whose
 * application is gone has an empty path.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/AliasRecord.h"
#include "platform/FileName.h"
#include "platform/LoginItemStore.h"
#include "platform/NotificationCenter.h"
#include "platform/PlistCodec.h"
#include "support/TestEnvironment.h"

namespace {

// Gives each test its own folder with two applications that exist, plus an alias to a third that
// no longer does. The list file and its folders are not made here; tests that need them create
// them.
class LoginItemStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(path("Apps/Mail.app"));
        QDir().mkpath(path("Apps/Notes.app"));
        QDir().mkpath(path("Apps/Gone.app"));
        // The alias has to be made while the folder still exists, then the folder is removed. The
        // record stays well formed but its target is missing.
        m_goneAlias = AliasRecord::encode(path("Apps/Gone.app"));
        QDir(path("Apps/Gone.app")).removeRecursively();
    }
    QString path(const QString &relative) const { return m_dir.path() + "/" + relative; }
    QString listPath() const { return path("Library/Preferences/com.apple.loginitems.plist"); }

    // A list as another program might have left it: keys of its own at every
    // level and an element that is no dictionary.
    QVariantMap fixture() const
    {
        // The order matters: the text element sits between the two entries, so positions in the
        // stored list and in the list of readable items differ.
        const QVariantList list{
            QVariantMap{{"Name", "Mail"}, {"Alias", AliasRecord::encode(path("Apps/Mail.app"))},
                {"CustomItemProperties", QVariantMap{{"hide", true}}}},
            QStringLiteral("not an entry"),
            QVariantMap{{"Name", "Gone"}, {"Alias", m_goneAlias}},
        };
        return QVariantMap{{"SessionItems", QVariantMap{{"CustomListItems", list}, {"Controller", "CustomListItems"}}}, {"Version", 1}};
    }

    QTemporaryDir m_dir{TestEnvironment::home() + "/loginitems-XXXXXX"};
    QByteArray m_goneAlias;
};

QStringList loginItemStoreNamesOf(const QList<LoginItemEntry> &items)
{
    QStringList out;
    for (const LoginItemEntry &item : items)
        out << item.name;
    return out;
}

} // namespace

TEST_F(LoginItemStoreTest, ReadsAndRewritesBothFormsKeepingWhatItDoesNotKnow)
{
    // Both file forms go through the same steps, because a rewrite must keep the form it found.
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        QDir().mkpath(QFileInfo(listPath()).absolutePath());
        ASSERT_TRUE(PlistCodec::writeFile(listPath(), fixture(), binary));
        LoginItemStore store(listPath());

        QList<LoginItemEntry> items = store.items();
        // Three elements are stored but two are entries. The index counts stored elements, so
        // "Gone" is the second item with index 2, not 1.
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0].name, "Mail");
        EXPECT_EQ(items[0].path, path("Apps/Mail.app"));
        EXPECT_EQ(items[0].index, 0);
        EXPECT_EQ(items[1].name, "Gone");
        EXPECT_TRUE(items[1].path.isEmpty());
        EXPECT_EQ(items[1].status, AliasRecord::TargetMissing);
        EXPECT_EQ(items[1].index, 2);

        ASSERT_TRUE(store.add("Notes", path("Apps/Notes.app")));
        // An empty path asks for the entry of that name whose application cannot be found, which
        // is how a broken item is listed.
        ASSERT_TRUE(store.remove("Gone", QString()));

        QFile file(listPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(PlistCodec::isBinary(bytes), binary);
        const QVariantMap root = PlistCodec::fromData(bytes).toMap();
        EXPECT_EQ(root.value("Version").toInt(), 1);
        const QVariantMap session = root.value("SessionItems").toMap();
        EXPECT_EQ(session.value("Controller").toString(), "CustomListItems");
        const QVariantList list = session.value("CustomListItems").toList();
        // Three elements, less "Gone", plus "Notes" at the end, is three again. The text element
        // and the custom properties of "Mail" must come through the two rewrites unchanged.
        ASSERT_EQ(list.size(), 3);
        EXPECT_EQ(list[0].toMap().value("CustomItemProperties").toMap().value("hide").toBool(), true);
        EXPECT_EQ(list[1].toString(), "not an entry");
        EXPECT_EQ(list[2].toMap().value("Name").toString(), "Notes");

        items = store.items();
        EXPECT_EQ(loginItemStoreNamesOf(items), (QStringList{"Mail", "Notes"}));
        EXPECT_EQ(items[1].path, path("Apps/Notes.app"));
        ASSERT_TRUE(QFile::remove(listPath()));
    }
}

TEST_F(LoginItemStoreTest, StartsABinaryListWhenThereIsNone)
{
    LoginItemStore store(listPath());
    // A missing file counts as an empty list, not as an error. The first add then has to create
    // the Library/Preferences folders as well as the file.
    EXPECT_TRUE(store.items().isEmpty());
    ASSERT_TRUE(store.add("Mail", path("Apps/Mail.app")));
    // The application's path decides what is a duplicate, not the name. Adding it again under
    // another name succeeds but leaves the single entry, as the size check below shows.
    ASSERT_TRUE(store.add("Mail again", path("Apps/Mail.app"))) << "already listed";
    EXPECT_FALSE(store.add("Gone", path("Apps/Gone.app"))) << "no record for a missing application";

    QFile file(listPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(PlistCodec::isBinary(bytes));
    const QVariantList list = PlistCodec::fromData(bytes).toMap().value("SessionItems").toMap().value("CustomListItems").toList();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(AliasRecord::resolve(list[0].toMap().value("Alias").toByteArray()), path("Apps/Mail.app"));
}

// A home whose name is not text: the list and its folders are made under
// the name's own bytes, not under a look-alike.
TEST_F(LoginItemStoreTest, AHomeWhoseNameIsNotTextKeepsItsBytes)
{
    // The byte E9 on its own is not valid UTF-8. FileName::decode and encode have to carry it
    // through a QString and back without loss.
    const QByteArray home = FileName::encode(m_dir.path()) + "/caf\xE9";
    const QByteArray list = home + "/Library/Preferences/com.apple.loginitems.plist";
    LoginItemStore store(FileName::decode(list));
    ASSERT_TRUE(store.add("Mail", path("Apps/Mail.app")));
    EXPECT_EQ(::access(list.constData(), F_OK), 0);
    // EF BF BD is U+FFFD in UTF-8, which a lossy conversion would put in place of the E9 byte.
    // Calling access() with raw bytes keeps Qt's own name conversion out of the check.
    const QByteArray lookAlike = FileName::encode(m_dir.path()) + "/caf\xEF\xBF\xBD";
    EXPECT_NE(::access(lookAlike.constData(), F_OK), 0) << "a folder named with U+FFFD was made";
    EXPECT_EQ(loginItemStoreNamesOf(store.items()), QStringList{"Mail"});
}

TEST_F(LoginItemStoreTest, RemovesOnlyTheEntryAskedFor)
{
    QDir().mkpath(QFileInfo(listPath()).absolutePath());
    // A working item under the same name as a broken one, before it and after it.
    const QVariantMap working{{"Name", "Gone"}, {"Alias", AliasRecord::encode(path("Apps/Mail.app"))}};
    const QVariantMap broken{{"Name", "Gone"}, {"Alias", m_goneAlias}};
    // With a working entry on each side, removing by name alone, or taking the first or last
    // match, would take the wrong one.
    const QVariantMap root{{"SessionItems", QVariantMap{{"CustomListItems", QVariantList{working, broken, working}}}}};
    ASSERT_TRUE(PlistCodec::writeFile(listPath(), root, true));
    LoginItemStore store(listPath());

    ASSERT_TRUE(store.remove("Gone", QString()));
    QList<LoginItemEntry> items = store.items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].path, path("Apps/Mail.app"));
    EXPECT_EQ(items[1].path, path("Apps/Mail.app"));
    // Two entries named "Gone" remain, but both have a path, so nothing matches and the call
    // reports false.
    EXPECT_FALSE(store.remove("Gone", QString())) << "nothing broken is left";

    // An index past the end is refused and changes nothing; index 1 is the last of the two entries
    // left.
    EXPECT_FALSE(store.removeAt(5));
    ASSERT_TRUE(store.removeAt(1));
    EXPECT_EQ(store.items().size(), 1);

    // appendEntry takes the stored dictionary as it is, so it can put back an entry whose
    // application is missing, which add refuses. One working and one broken "Gone" then give a
    // count of 2.
    ASSERT_TRUE(store.appendEntry(broken));
    EXPECT_EQ(store.removeIf([](const LoginItemEntry &item) { return item.name == "Gone"; }), 2);
    EXPECT_TRUE(store.items().isEmpty());
}

TEST_F(LoginItemStoreTest, ALoginItemFileThatIsNoListIsLeftAlone)
{
    QDir().mkpath(QFileInfo(listPath()).absolutePath());
    // Each file goes wrong one level deeper: no property list, a root that is no dictionary,
    // SessionItems that is text, and CustomListItems that is a dictionary.
    const QList<QByteArray> bad = {
        "not a property list",
        PlistCodec::toXml(QVariantList{1, 2}),
        PlistCodec::toXml(QVariantMap{{"SessionItems", "text"}}),
        PlistCodec::toBinary(QVariantMap{{"SessionItems", QVariantMap{{"CustomListItems", QVariantMap()}}}}),
    };
    for (const QByteArray &bytes : bad) {
        QFile file(listPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        LoginItemStore store(listPath());
        // Reading gives an empty list, the same as for a missing file, but here changes are
        // refused. removeIf answers -1 for this, distinct from 0 for no match.
        EXPECT_TRUE(store.items().isEmpty());
        EXPECT_FALSE(store.add("Mail", path("Apps/Mail.app")));
        EXPECT_EQ(store.removeIf([](const LoginItemEntry &) { return true; }), -1);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Comparing the bytes shows that none of the refused calls rewrote the file.
        EXPECT_EQ(file.readAll(), bytes);
    }
}

TEST_F(LoginItemStoreTest, ChangesThroughTheStoreAreAnnouncedOnTheMainThread)
{
    LoginItemStore store(listPath());
    QObject observer;
    int changes = 0;
    NotificationCenter::defaultCenter().addObserver(
        &observer, LoginItemStore::changedNotification(), [&](const Notification &) { ++changes; });

    ASSERT_TRUE(store.add("Mail", path("Apps/Mail.app")));
    EXPECT_EQ(changes, 0) << "queued to the main thread";
    // The notification waits in the event queue, so a test, or a caller, sees it only after events
    // have been processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);

    // Nothing matches, so the count is 0 and no notification follows; the removeAt below accounts
    // for the one that takes the total from 1 to 2.
    EXPECT_EQ(store.removeIf([](const LoginItemEntry &) { return false; }), 0);
    ASSERT_TRUE(store.removeAt(0));
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 2) << "a rewrite announces, a no-op does not";
}

TEST(LoginItemStoreShared, ListsTheRealHomesLoginItems)
{
    EXPECT_EQ(LoginItemStore::shared().filePath(), TestEnvironment::home() + "/Library/Preferences/com.apple.loginitems.plist");
}
