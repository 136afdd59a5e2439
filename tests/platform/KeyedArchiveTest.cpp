/*
 * Checks KeyedArchive in both directions: values encoded and decoded again, the raw layout of an
 * encoded archive, and archives built by hand that the decoder has to read or refuse. An archive
 * is a property list with a flat object table, in which objects refer to one another by index. The
 * helpers build such tables, and PlistCodec turns them into bytes or back, so the layout test does
 * not depend on the decoder it sits beside. Failure shows as an invalid variant from decode and as
 * empty bytes from encode.
 */
#include <QDateTime>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "platform/KeyedArchive.h"
#include "platform/PlistCodec.h"

namespace {

// A reference to the object at this index of the table. The PlistUid type is what sets it apart
// from an ordinary integer in the list.
QVariant uid(quint64 value)
{
    return QVariant::fromValue(PlistUid{value});
}

// A class description as the objects' "$class" references expect it: the name itself, then the
// chain of classes from the name up to NSObject.
QVariantMap classEntry(const QString &name)
{
    return {{"$classname", name}, {"$classes", QVariantList{name, "NSObject"}}};
}

// Wraps a hand-written object table in the archive's outer dictionary. The root defaults to 1
// because index 0 holds "$null" in these tables.
QByteArray archiveOf(const QVariantList &objects, quint64 root = 1)
{
    return PlistCodec::toBinary(QVariantMap{
        {"$archiver", "NSKeyedArchiver"}, {"$version", 100000}, {"$objects", objects}, {"$top", QVariantMap{{"root", uid(root)}}}});
}

} // namespace

TEST(KeyedArchive, NestedValuesSurviveTheRoundTrip)
{
    // The byte array is given its length of 3 because it starts with a zero byte, at which a plain
    // C string would end. 0.5 has an exact binary form, so comparing for equality holds.
    const QVariantMap root{
        {"code",
            QVariantList{QVariantMap{{"start_index", qint64(12)}, {"bytes", qint64(-3)}, {"virus_code", QByteArray("\x00\xff\x10", 3)},
                {"virus_name", QString::fromUtf8("W\u00fcrm.Gen")}}}},
        {"ratio", 0.5},
        {"flag", true},
        {"empty list", QVariantList()},
        {"empty map", QVariantMap()},
        {"names", QStringList{"a", "a", ""}},
    };
    const QByteArray bytes = KeyedArchive::encode(root);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(PlistCodec::isBinary(bytes));

    // An archive has one kind of array, so the string list comes back as a variant list and the
    // expected map has to say so. The repeated "a" and the empty string must both keep their
    // places.
    QVariantMap expected = root;
    expected["names"] = QVariantList{"a", "a", ""};
    EXPECT_EQ(KeyedArchive::decode(bytes), QVariant(expected));
    // The root need not be a map: a list and a bare string have to survive as well.
    EXPECT_EQ(KeyedArchive::decode(KeyedArchive::encode(QVariantList{"x", qint64(1)})), QVariant(QVariantList{"x", qint64(1)}));
    EXPECT_EQ(KeyedArchive::decode(KeyedArchive::encode(QStringLiteral("plain"))), QVariant(QStringLiteral("plain")));
}

TEST(KeyedArchive, EncodedArchiveHasTheStandardLayout)
{
    const QVariantMap archive = PlistCodec::fromData(KeyedArchive::encode(QVariantMap{{"k", QVariantList{"v"}}})).toMap();
    EXPECT_EQ(archive.value("$archiver").toString(), "NSKeyedArchiver");
    EXPECT_EQ(archive.value("$version").toLongLong(), 100000);
    const QVariantList objects = archive.value("$objects").toList();
    ASSERT_FALSE(objects.isEmpty());
    EXPECT_EQ(objects.first().toString(), "$null");

    const QVariant rootRef = archive.value("$top").toMap().value("root");
    // Checked before use, since value<PlistUid>() on another type gives a default value and the
    // lookup below would land on the wrong object.
    ASSERT_EQ(rootRef.typeId(), qMetaTypeId<PlistUid>());
    const QVariantMap dict = objects.at(qsizetype(rootRef.value<PlistUid>().value)).toMap();
    ASSERT_TRUE(dict.contains("NS.keys"));
    ASSERT_TRUE(dict.contains("NS.objects"));
    const QVariantMap dictClass = objects.at(qsizetype(dict.value("$class").value<PlistUid>().value)).toMap();
    EXPECT_EQ(dictClass.value("$classname").toString(), "NSDictionary");

    // Keys and values are parallel lists of references, so the first key belongs to the first
    // object: "k" to the array holding "v".
    const quint64 keyRef = dict.value("NS.keys").toList().first().value<PlistUid>().value;
    EXPECT_EQ(objects.at(qsizetype(keyRef)).toString(), "k");
    const QVariantMap array = objects.at(qsizetype(dict.value("NS.objects").toList().first().value<PlistUid>().value)).toMap();
    const QVariantMap arrayClass = objects.at(qsizetype(array.value("$class").value<PlistUid>().value)).toMap();
    EXPECT_EQ(arrayClass.value("$classname").toString(), "NSArray");
}

TEST(KeyedArchive, DecodesMutableClassesAndWrappedStringsAndData)
{
    // $null, dict, key, wrapped string, wrapped data, array, and their classes.
    const QVariantList objects{
        "$null",
        QVariantMap{{"NS.keys", QVariantList{uid(2), uid(6)}}, {"NS.objects", QVariantList{uid(3), uid(5)}}, {"$class", uid(7)}},
        "name",
        QVariantMap{{"NS.string", "Moravel"}, {"$class", uid(8)}},
        QVariantMap{{"NS.data", QByteArray("xyz")}, {"$class", uid(9)}},
        QVariantMap{{"NS.objects", QVariantList{uid(4), uid(0)}}, {"$class", uid(10)}},
        "items",
        classEntry("NSMutableDictionary"),
        classEntry("NSMutableString"),
        classEntry("NSMutableData"),
        classEntry("NSMutableArray"),
    };
    // The root, object 1, pairs key 2 ("name") with the wrapped string at 3, and key 6 ("items")
    // with the array at 5. That array refers to the data at 4 and to index 0.
    const QVariant decoded = KeyedArchive::decode(archiveOf(objects));
    const QVariantMap map = decoded.toMap();
    EXPECT_EQ(map.value("name").toString(), "Moravel");
    const QVariantList items = map.value("items").toList();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).toByteArray(), QByteArray("xyz"));
    // A reference to "$null" becomes an invalid variant but still takes its place in the array,
    // hence the size of 2 above.
    EXPECT_FALSE(items.at(1).isValid());

    // The same archive in XML form, where references are {"CF$UID": n}.
    const QVariant fromXml = KeyedArchive::decode(PlistCodec::toXml(PlistCodec::fromData(archiveOf(objects))));
    EXPECT_EQ(fromXml, decoded);
}

TEST(KeyedArchive, MalformedArchivesDecodeToNothing)
{
    const QVariantMap arrayClass = classEntry("NSArray");
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    // Each table has one defect. Where objects are given, the class sits at index 2, so reference
    // 9 lies past a table of three, and root 5 past a table of one.
    const Case cases[] = {
        {"not a property list", "garbage"},
        {"a plain property list", PlistCodec::toBinary(QVariantMap{{"root", 1}})},
        {"an array that holds itself",
            archiveOf({"$null", QVariantMap{{"NS.objects", QVariantList{uid(1)}}, {"$class", uid(2)}}, arrayClass})},
        {"a reference past the end",
            archiveOf({"$null", QVariantMap{{"NS.objects", QVariantList{uid(9)}}, {"$class", uid(2)}}, arrayClass})},
        {"an unknown class", archiveOf({"$null", QVariantMap{{"NS.objects", QVariantList{}}, {"$class", uid(2)}}, classEntry("NSWindow")})},
        {"a root past the end", archiveOf({"$null"}, 5)},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(KeyedArchive::decode(c.bytes).isValid()) << c.what;

    // A date is a type the encoder does not take. One such value makes the whole result empty; the
    // entry is not dropped silently.
    EXPECT_TRUE(KeyedArchive::encode(QVariantMap{{"when", QDateTime::currentDateTime()}}).isEmpty());
}

// Each array refers to the next one twice. Decoded once per object, twelve
// levels are twelve arrays sharing their data; sixty would be 2^60 strings
// once expanded, which is refused at once instead of exhausting memory.
TEST(KeyedArchive, SharedReferencesAreDecodedOnceAndBounded)
{
    // Level i sits at index i + 1 and refers twice to index i + 2. With 12 levels the arrays are 1
    // to 12, the leaf is 13 and the class is 14, which is levels + 2.
    const auto chain = [](int levels) {
        QVariantList objects{"$null"};
        const quint64 arrayClass = quint64(levels) + 2;
        for (int i = 0; i < levels; ++i) {
            const quint64 next = quint64(i) + 2;
            objects << QVariantMap{{"NS.objects", QVariantList{uid(next), uid(next)}}, {"$class", uid(arrayClass)}};
        }
        objects << QStringLiteral("leaf");
        objects << classEntry("NSArray");
        return archiveOf(objects);
    };
    const QVariant root = KeyedArchive::decode(chain(12));
    ASSERT_TRUE(root.isValid());
    QVariant node = root;
    // Follows the second reference at each level, which shows that a repeated reference is filled
    // in like the first. One path is enough; the expanded tree has 4096 leaves.
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(node.toList().size(), 2);
        node = node.toList().at(1);
    }
    EXPECT_EQ(node.toString(), "leaf");

    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(KeyedArchive::decode(chain(60)).isValid());
    EXPECT_LT(timer.elapsed(), 2000);
}
