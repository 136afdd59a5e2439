#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

#include "platform/ConsoleLog.h"
#include "platform/PlistCodec.h"
#include "platform/PlistCodecGuard.h"
#include "support/HostileInputs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

QByteArray xmlPlist(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

QByteArray bigEndian(quint64 value, int width)
{
    QByteArray out;
    for (int i = width - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

using HostileInputs::binaryPlist;

// An ASCII or UTF-16 text object.
QByteArray asciiObject(const QByteArray &text)
{
    return char(0x50 | text.size()) + text;
}

QByteArray utf16Object(const QString &text)
{
    QByteArray out(1, char(0x60 | text.size()));
    for (QChar c : text)
        out += bigEndian(c.unicode(), 2);
    return out;
}

QByteArray arrayObject(const QList<int> &references)
{
    QByteArray out(1, char(0xA0 | references.size()));
    for (int reference : references)
        out += char(reference);
    return out;
}

QByteArray dictObject(const QList<int> &keys, const QList<int> &values)
{
    QByteArray out(1, char(0xD0 | keys.size()));
    for (int key : keys)
        out += char(key);
    for (int value : values)
        out += char(value);
    return out;
}

} // namespace

// libplist aborts the whole process when asked for a text with a NUL inside;
// these files must be refused, never reach that assertion.
TEST(PlistCodecTest, TextsWithANulCharacterAreRefusedNotFatal)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"binary value", binaryPlist({dictObject({1}, {2}), asciiObject("Program"), utf16Object(QStringLiteral("\u00e9") + QChar(0))})},
        {"binary key", binaryPlist({dictObject({1}, {2}), utf16Object(QStringLiteral("\u00e9") + QChar(0)), asciiObject("x")})},
        {"binary ascii value", binaryPlist({dictObject({1}, {2}), asciiObject("Program"), asciiObject(QByteArrayLiteral("a\0b"))})},
        {"xml value", xmlPlist(QByteArrayLiteral("<dict><key>Program</key><string>\xc3\xa9\0</string></dict>"))},
        {"xml value in array", xmlPlist(QByteArrayLiteral("<array><string>a\0b</string></array>"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(PlistCodec::fromData(c.bytes).isValid());
    }
    // The same lists without the NUL read as usual.
    EXPECT_EQ(PlistCodec::fromData(binaryPlist({dictObject({1}, {2}), asciiObject("Program"), utf16Object(QStringLiteral("\u00e9"))}))
                  .toMap()
                  .value("Program")
                  .toString(),
        QStringLiteral("\u00e9"));
    const QString file = TestEnvironment::home() + "/nul.plist";
    TestFiles::write(file, cases[0].bytes);
    EXPECT_FALSE(PlistCodec::fromFile(file).isValid());
}

TEST(PlistCodecTest, DeepNestingIsRefusedBeforeParsing)
{
    const int levels[] = {PlistCodecGuard::maximumDepth + 1, 50000};
    for (int depth : levels) {
        SCOPED_TRACE(depth);
        const QByteArray xml = xmlPlist(QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth));
        EXPECT_FALSE(PlistCodec::fromData(xml).isValid());
        // Self-closing and commented elements do not nest; closers in a comment do not hide depth.
        EXPECT_TRUE(PlistCodec::fromData(xmlPlist("<array>" + QByteArray("<array/>").repeated(depth) + "</array>")).isValid());
        const QByteArray hidden = xmlPlist("<!--" + QByteArray("</array>").repeated(depth) + "-->" + QByteArray("<array>").repeated(depth)
            + QByteArray("</array>").repeated(depth));
        EXPECT_FALSE(PlistCodec::fromData(hidden).isValid());
    }
    // Binary: each array holds the next one.
    for (int depth : {PlistCodecGuard::maximumDepth + 1, 100000}) {
        SCOPED_TRACE(depth);
        QList<QByteArray> objects;
        for (int i = 0; i + 1 < depth; ++i)
            objects << char(0xA1) + bigEndian(quint64(i + 1), 4);
        objects << QByteArray(1, char(0xA0));
        const QByteArray out = binaryPlist(objects, 4);
        EXPECT_FALSE(PlistCodec::fromData(out).isValid());
    }
    // A nesting well inside the limit still reads.
    const QByteArray fine = xmlPlist(QByteArray("<array>").repeated(100) + QByteArray("</array>").repeated(100));
    EXPECT_TRUE(PlistCodec::fromData(fine).isValid());
}

TEST(PlistCodecTest, BinaryListsThatReferToThemselvesOrShareWithoutBoundAreRefused)
{
    // An array holding itself.
    EXPECT_FALSE(PlistCodec::fromData(binaryPlist({arrayObject({0})})).isValid());
    // Two arrays holding each other.
    EXPECT_FALSE(PlistCodec::fromData(binaryPlist({arrayObject({1}), arrayObject({0})})).isValid());
    // Each level refers to the next one twice: 2^40 objects once copied.
    QList<QByteArray> objects;
    for (int i = 0; i < 40; ++i)
        objects << arrayObject({i + 1, i + 1});
    objects << asciiObject("x");
    EXPECT_FALSE(PlistCodec::fromData(binaryPlist(objects)).isValid());
    // A little sharing is fine and reads as copies.
    const QVariant shared = PlistCodec::fromData(binaryPlist({arrayObject({1, 1}), asciiObject("x")}));
    EXPECT_EQ(shared.toList(), (QVariantList{"x", "x"}));
    // A reference past the objects or a table past the end.
    EXPECT_FALSE(PlistCodec::fromData(binaryPlist({arrayObject({7})})).isValid());
    QByteArray truncated = binaryPlist({asciiObject("abc")});
    truncated[truncated.size() - 1] = char(0x7F);
    EXPECT_FALSE(PlistCodec::fromData(truncated).isValid());
}

// A shared object costs its whole size at every reference (libplist and the
// decoded tree copy it each time): the bytes are summed before parsing.
TEST(PlistCodecTest, SharedObjectsCountTheirFullSizeForEveryReference)
{
    struct Case
    {
        const char *what;
        int references;
        int dataBytes;
        bool reads;
    };
    const Case cases[] = {
        {"64 KiB named 20,000 times", 20000, 64 * 1024, false},
        {"4 KiB named 20,000 times", 20000, 4 * 1024, false},
        {"1 KiB named 1,000 times", 1000, 1024, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = HostileInputs::sharedDataPlist("/bin/true", c.references, c.dataBytes);
        const QString why = PlistCodecGuard::refusal(bytes);
        EXPECT_EQ(why.isEmpty(), c.reads) << why.toStdString();
        if (!c.reads) {
            EXPECT_TRUE(why.contains("bytes")) << why.toStdString();
            continue; // never handed to the parser, here or in a test that fails
        }
        const QVariantMap read = PlistCodec::fromData(bytes).toMap();
        EXPECT_EQ(read.value("Data").toList().size(), c.references);
        EXPECT_EQ(read.value("Data").toList().last().toByteArray().size(), c.dataBytes);
    }
    // Texts count as the copies they become, too: one of 60,000 characters named 1,000 times.
    QByteArray text = HostileInputs::sharedDataPlist("/bin/true", 1000, 60000);
    const qsizetype data = text.indexOf(QByteArray(60000, 'd')) - 6;
    text[data] = char(0x5F); // the data object's marker becomes an ASCII text's
    EXPECT_FALSE(PlistCodecGuard::refusal(text).isEmpty());
}

TEST(PlistCodecTest, LargeIntegersAndFarDatesKeepTheirValueOrRefuseTheWrite)
{
    const quint64 big = std::numeric_limits<quint64>::max() - 4;
    const QVariant read = PlistCodec::fromData(xmlPlist("<array><integer>18446744073709551611</integer><integer>-5</integer>"
                                                        "<integer>9223372036854775808</integer></array>"));
    const QVariantList values = read.toList();
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values.at(0).typeId(), QMetaType::ULongLong);
    EXPECT_EQ(values.at(0).toULongLong(), big);
    EXPECT_EQ(values.at(1).toLongLong(), -5);
    EXPECT_EQ(values.at(2).toULongLong(), quint64(1) << 63);

    // Written back in both forms, they come back the same.
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        const QByteArray bytes = binary ? PlistCodec::toBinary(read) : PlistCodec::toXml(read);
        ASSERT_FALSE(bytes.isEmpty());
        const QVariantList again = PlistCodec::fromData(bytes).toList();
        ASSERT_EQ(again.size(), 3);
        EXPECT_EQ(again.at(0).toULongLong(), big);
        EXPECT_EQ(again.at(0).typeId(), QMetaType::ULongLong);
        EXPECT_EQ(again.at(1).toLongLong(), -5);
        EXPECT_EQ(again.at(2).toULongLong(), quint64(1) << 63);
    }

    // Dates beyond 32-bit seconds from 2001 read as they are; writing them is refused.
    for (const char *text : {"4001-01-01T00:00:00Z", "1900-01-01T00:00:00Z"}) {
        SCOPED_TRACE(text);
        const QVariantMap dict
            = PlistCodec::fromData(xmlPlist(QByteArray("<dict><key>when</key><date>") + text + "</date></dict>")).toMap();
        const QDateTime when = dict.value("when").toDateTime();
        EXPECT_EQ(when, QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate));
        EXPECT_TRUE(PlistCodec::toXml(dict).isEmpty());
        EXPECT_TRUE(PlistCodec::toBinary(dict).isEmpty());
        const QString path = TestEnvironment::home() + "/dates.plist";
        TestFiles::write(path, "kept");
        EXPECT_FALSE(PlistCodec::writeFile(path, dict, false));
        EXPECT_EQ(TestFiles::read(path), QByteArray("kept"));
    }
    // A date in range goes through unchanged, milliseconds included.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1700000000123LL, QTimeZone::utc());
    EXPECT_EQ(PlistCodec::fromData(PlistCodec::toBinary(QVariantList{now})).toList().value(0).toDateTime(), now);
    // A text with a NUL has no exact form either.
    EXPECT_TRUE(PlistCodec::toXml(QVariantList{QString("a") + QChar(0) + "b"}).isEmpty());
    EXPECT_TRUE(PlistCodec::toXml(QVariantMap{{QString("a") + QChar(0), 1}}).isEmpty());
}

// Arrays are walked item by item: a long list (a heavy browser history) must
// come back whole, in order, and nested, in both forms.
TEST(PlistCodecTest, LongArraysComeBackWholeAndInOrder)
{
    QVariantList entries;
    for (int i = 0; i < 20000; ++i)
        entries.append(QVariantMap{{QStringLiteral("n"), i}, {QStringLiteral("list"), QVariantList{i, QStringLiteral("x")}}});
    const QVariantMap root{{QStringLiteral("entries"), entries}, {QStringLiteral("empty"), QVariantList()}};
    for (const bool binary : {true, false}) {
        const QByteArray bytes = binary ? PlistCodec::toBinary(root) : PlistCodec::toXml(root);
        ASSERT_FALSE(bytes.isEmpty());
        const QVariantMap back = PlistCodec::fromData(bytes).toMap();
        EXPECT_TRUE(back.value(QStringLiteral("empty")).toList().isEmpty());
        const QVariantList list = back.value(QStringLiteral("entries")).toList();
        ASSERT_EQ(list.size(), entries.size());
        for (int i : {0, 1, 9999, 19999}) {
            EXPECT_EQ(list.at(i).toMap().value(QStringLiteral("n")).toInt(), i);
            EXPECT_EQ(list.at(i).toMap().value(QStringLiteral("list")).toList(), (QVariantList{qint64(i), QStringLiteral("x")}));
        }
    }
}

// A rewrite through a link would replace the link's target wherever it lies.
TEST(PlistCodecTest, APathThatIsALinkIsNeverWritten)
{
    const QString target = TestEnvironment::home() + QStringLiteral("/target.plist");
    const QString link = TestEnvironment::home() + QStringLiteral("/link.plist");
    const QByteArray before = PlistCodec::toXml(QVariantMap{{QStringLiteral("a"), 1}});
    TestFiles::write(target, before);
    ASSERT_TRUE(QFile::link(target, link));
    const QString log = TestEnvironment::root() + QStringLiteral("/console.log");
    ConsoleLog::redirectTo(log);
    for (const bool binary : {true, false})
        EXPECT_FALSE(PlistCodec::writeFile(link, QVariantMap{{QStringLiteral("b"), 2}}, binary));
    EXPECT_EQ(TestFiles::read(target), before);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QString::fromUtf8(TestFiles::read(log)).contains(link + QStringLiteral(": it is a symbolic link")));
    // The file itself is written as ever.
    EXPECT_TRUE(PlistCodec::writeFile(target, QVariantMap{{QStringLiteral("b"), 2}}, false));
    EXPECT_EQ(PlistCodec::fromFile(target).toMap().value(QStringLiteral("b")).toInt(), 2);
}
