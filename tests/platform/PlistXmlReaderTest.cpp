#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>
#include <atomic>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

#include "browser/BrowserTestSupport.h"
#include "platform/FileRemover.h"
#include "platform/PlistCodec.h"
#include "platform/PlistCodecGuard.h"
#include "platform/PlistXmlReader.h"

using BrowserTestSupport::ConsoleCapture;

namespace {

QByteArray xml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n"
        + body + "\n</plist>\n";
}

QVariant read(const QByteArray &bytes, QString *why = nullptr)
{
    QString reason;
    const QVariant value = PlistXmlReader::read(bytes, &reason);
    if (why)
        *why = reason;
    return value;
}

// ` a0="" a1="" ...`: `count` attributes for one tag.
QByteArray attributes(int count)
{
    QByteArray out;
    out.reserve(count * 10);
    for (int i = 0; i < count; ++i)
        out += " a" + QByteArray::number(i) + "=\"\"";
    return out;
}

// A list whose <plist> tag holds `count` attributes besides its version.
QByteArray manyAttributes(int count)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"" + attributes(count) + ">\n<true/>\n</plist>\n";
}

// A document type of its own giving <plist> `count` attributes by default.
QByteArray attributeDefaults(int count)
{
    QByteArray declarations;
    for (int i = 0; i < count; ++i)
        declarations += "<!ATTLIST plist a" + QByteArray::number(i) + " CDATA \"x\">";
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [" + declarations + "]>\n<plist version=\"1.0\"><true/></plist>\n";
}

// The same list in UTF-16, after its byte-order mark.
QByteArray utf16(const QByteArray &utf8)
{
    const QString text = QString::fromUtf8(utf8);
    return QByteArray("\xff\xfe", 2) + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// `body` after a comment that fills the reader's first piece of input
// but for `leave` bytes, so that the body straddles two pieces.
QByteArray straddling(const QByteArray &body, int leave)
{
    const QByteArray head = "<?xml version=\"1.0\"?>\n<!--";
    return head + QByteArray(64 * 1024 - leave - head.size() - 3, 'x') + "-->" + body;
}

} // namespace

// Each kind of value reads as it did through libplist, and what libplist
// writes reads back.
TEST(PlistXmlReaderTest, ReadsEveryKindOfValue)
{
    const QString longText = QString(QChar(0xe9)).repeated(70000) + QString::fromUtf8("\xf0\x9f\x98\x80").repeated(100);
    const struct
    {
        const char *what;
        QByteArray body;
        QVariant expected;
    } cases[] = {
        {"text", "<string>a b</string>", QStringLiteral("a b")},
        {"empty text", "<string/>", QString()},
        {"text with its spaces", "<string> a\n b </string>", QStringLiteral(" a\n b ")},
        {"references", "<string>&lt;&amp;&gt;&quot;&apos;&#65;&#x42;</string>", QStringLiteral("<&>\"'AB")},
        {"CDATA and a comment inside a text", "<string><![CDATA[a<b]]>c<!-- x -->d</string>", QStringLiteral("a<bcd")},
        {"a text longer than one piece of the reader's input, split inside characters", "<string>" + longText.toUtf8() + "</string>",
            longText},
        {"integer", "<integer>42</integer>", qint64(42)},
        {"negative integer", "<integer>-5</integer>", qint64(-5)},
        {"hexadecimal integer", "<integer> 0x1F </integer>", qint64(31)},
        {"unsigned beyond the signed range", "<integer>18446744073709551611</integer>", quint64(18446744073709551611ULL)},
        {"the smallest integer", "<integer>-9223372036854775808</integer>", std::numeric_limits<qint64>::min()},
        {"real", "<real>1.5e3</real>", 1500.0},
        {"infinity", "<real>-infinity</real>", -std::numeric_limits<double>::infinity()},
        {"true", "<true/>", true},
        {"false", "<false/>", false},
        {"data", "<data>\n\tYWJj\n\tZA==\n</data>", QByteArray("abcd")},
        {"date", "<date>2020-01-02T03:04:05Z</date>", QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), QTimeZone::utc())},
        {"array", "<array><integer>1</integer><array/><string>x</string></array>", QVariantList{qint64(1), QVariantList(), "x"}},
        {"dictionary, the last of two equal keys holds", "<dict><key>a</key><true/><key>b</key><dict/><key>a</key><false/></dict>",
            QVariantMap{{"a", false}, {"b", QVariantMap()}}},
        {"an attribute holding />", "<array a=\"/>\" b='/>'><true/></array>", QVariantList{true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        const QVariant value = read(xml(c.body), &why);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(value.typeId(), c.expected.typeId());
    }
    // Without the <plist> around it, and nested as deep as allowed.
    EXPECT_EQ(read("<dict><key>k</key><string>v</string></dict>"), (QVariantMap{{"k", "v"}}));
    const int deepest = PlistCodecGuard::maximumDepth;
    QVariant deep = read(xml(QByteArray("<array a=\"/>\">").repeated(deepest) + QByteArray("</array>").repeated(deepest)));
    for (int level = 1; level < deepest; ++level)
        deep = deep.toList().value(0);
    EXPECT_EQ(deep, QVariant(QVariantList()));
    EXPECT_TRUE(std::isnan(read(xml("<real>nan</real>")).toDouble()));
    // Far dates keep their value.
    EXPECT_EQ(read(xml("<date>4001-01-01T00:00:00Z</date>")).toDateTime(), QDateTime::fromString("4001-01-01T00:00:00Z", Qt::ISODate));

    // What the writer makes comes back the same.
    const QVariantMap all{{"text", QStringLiteral("<a & \u00e9>")}, {"n", qint64(-3)}, {"big", quint64(1) << 63}, {"r", 0.25},
        {"yes", true}, {"bytes", QByteArray("\x00\x01\xff", 3)},
        {"when", QDateTime::fromMSecsSinceEpoch(1700000000000LL, QTimeZone::utc())}, {"list", QVariantList{QVariantMap{{"k", "v"}}}}};
    EXPECT_EQ(read(PlistCodec::toXml(all)), QVariant(all));
}

// A list that holds what no property list holds is not read at all, rather
// than read differently from the program that wrote it; each says why.
TEST(PlistXmlReaderTest, RefusesWhatNoPropertyListHolds)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        const char *why;
    } cases[] = {
        {"a quoted text in a tag", xml("<array \"/>\"><true/></array>"), "not a well-formed property list"},
        {"a tag left open", xml("<array><true/>"), "not a well-formed property list"},
        {"<plist> left open", "<plist><true/>", "not a well-formed property list"},
        {"something after the list", xml("<true/>") + "x", "not a well-formed property list"},
        {"a NUL character", QByteArrayLiteral("<plist><string>a\0b</string></plist>"), "not a well-formed property list"},
        {"a NUL character by reference", xml("<string>a&#0;b</string>"), "not a well-formed property list"},
        {"entities of its own",
            "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
            "<plist><string>&b;&b;</string></plist>",
            "declares a document type of its own"},
        {"an entity it does not define", xml("<string>&nowhere;</string>"), "an entity it does not define"},
        {"an unknown tag", xml("<set/>"), "an element <set> no property list has"},
        {"a key without its value", xml("<dict><key>k</key></dict>"), "a key without its value"},
        {"a value without its key", xml("<dict><string>v</string></dict>"), "a value without its key"},
        {"a key outside a dictionary", xml("<array><key>k</key></array>"), "a key outside a dictionary"},
        {"text between values", xml("<array>x<true/></array>"), "text stands outside any value"},
        {"an element inside a text", xml("<string>a<true/></string>"), "an element inside a string"},
        {"two values", xml("<true/><false/>"), "more than one value"},
        {"no value", xml(""), "holds no value"},
        {"an integer that is not one", xml("<integer>12a</integer>"), "an integer that is not one"},
        {"an integer too large", xml("<integer>18446744073709551616</integer>"), "an integer that is not one"},
        {"a real that is not one", xml("<real>one</real>"), "a real number that is not one"},
        {"data that is not base64", xml("<data>YW!J</data>"), "data that is not base64"},
        {"bytes that are not UTF-8",
            xml("<string>a\xff\xfe"
                "b</string>"),
            "incorrectly encoded content"},
        {"an encoding no decoder knows", "<?xml version=\"1.0\" encoding=\"x-none\"?><plist><true/></plist>",
            "its encoding is unsupported"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        EXPECT_FALSE(read(c.bytes, &why).isValid());
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
        // The codec says why in one console line.
        ConsoleCapture console;
        EXPECT_FALSE(PlistCodec::fromData(c.bytes).isValid());
        EXPECT_EQ(console.count("Not reading the property list (in memory): " + why), 1);
    }
}

// Every bound is decided as the reader goes: a nesting hidden behind an
// attribute that holds "/>", references by the million, elements and keys
// past their bounds. None of them is built first.
TEST(PlistXmlReaderTest, BoundsAreCheckedAsTheListIsRead)
{
    const qint64 references = PlistXmlReader::maximumReferences;
    const struct
    {
        const char *what;
        QByteArray bytes;
        const char *why;
    } cases[] = {
        {"nesting hidden behind an attribute",
            xml(QByteArray("<array a=\"/>\">").repeated(180000) + QByteArray("</array>").repeated(180000)),
            "nested deeper than 512 levels"},
        {"nesting one level too deep",
            xml(QByteArray("<dict x='/>'><key>k</key>").repeated(513) + "<true/>" + QByteArray("</dict>").repeated(513)),
            "nested deeper than 512 levels"},
        {"references past the bound", xml("<string>" + QByteArray("&amp;").repeated(references + 1) + "</string>"),
            "more than 1000000 entity or character references"},
        {"character references past the bound", xml("<string>" + QByteArray("&#38;").repeated(references + 1) + "</string>"),
            "more than 1000000 entity or character references"},
        {"a dictionary of 150,000 keys", xml("<dict>" + QByteArray("<key>k</key><true/>").repeated(150000) + "</dict>"),
            "a dictionary of more than 100000 keys"},
        {"half a million elements", xml("<array>" + QByteArray("<true/>").repeated(500000) + "</array>"),
            "decoding it could take more than"},
        {"a file larger than its values may be", xml("<string>" + QByteArray(23 * 1024 * 1024, 'x') + "</string>"),
            "decoding it could take"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        EXPECT_FALSE(read(c.bytes, &why).isValid());
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
    }
    // Below the bounds, a list of many references reads whole.
    const QString text = read(xml("<string>" + QByteArray("&amp;").repeated(300000) + "</string>")).toString();
    EXPECT_EQ(text, QString(300000, QLatin1Char('&')));
}

// Qt's reader compares every attribute of a tag with every earlier one, and
// applies a document type's attribute defaults the same way: 145,000
// attributes on <plist> (a 1 MB launch agent) held a scan for minutes.
// The markup is followed before the reader sees it, in whatever encoding,
// so such a list is refused at once, in one console line.
TEST(PlistXmlReaderTest, ManyAttributesOrADocumentTypeOfItsOwnAreRefusedAtOnce)
{
    const QByteArray nine = "<plist version=\"1.0\"><string" + attributes(9) + ">x</string></plist>";
    const struct
    {
        const char *what;
        QByteArray bytes;
        const char *why;
        bool bound;
    } cases[] = {
        {"145,000 attributes on <plist>", manyAttributes(145000), "a tag of more than 8 attributes", true},
        {"the same in UTF-16", utf16(manyAttributes(145000)), "a tag of more than 8 attributes", true},
        {"nine attributes on a value", nine, "a tag of more than 8 attributes", true},
        {"nine attributes on a tag across two pieces of input", straddling(nine, 20), "a tag of more than 8 attributes", true},
        {"attribute defaults of its own", attributeDefaults(20000), "it declares a document type of its own", false},
        {"values named through a namespace",
            "<plist xmlns:p=\"u\">" + QByteArray("<array xmlns:q=\"u\">").repeated(500) + QByteArray("<p:true/>").repeated(100000)
                + QByteArray("</array>").repeated(500) + "</plist>",
            "a name with a namespace prefix", false},
        {"a document type of its own after the public one",
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\" "
            "[<!ELEMENT plist ANY>]><plist><true/></plist>",
            "it declares a document type of its own", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer timer;
        timer.start();
        QString why;
        bool overBound = false;
        EXPECT_FALSE(PlistXmlReader::read(c.bytes, &why, &overBound).isValid());
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
        EXPECT_EQ(overBound, c.bound);
        ConsoleCapture console;
        EXPECT_FALSE(PlistCodec::fromData(c.bytes).isValid());
        EXPECT_EQ(console.count("Not reading the property list (in memory): " + why), 1);
    }
}

// What looks like attributes inside a comment, a text, CDATA, a processing
// instruction or a quoted value is not counted; a handful of attributes, the
// public document type and lists in other encodings read as before.
TEST(PlistXmlReaderTest, MarkupOutsideTagsIsNotCountedAsAttributes)
{
    const QByteArray many = attributes(20);
    const QByteArray eight = "<plist version=\"1.0\"" + attributes(7) + "><true/></plist>";
    const struct
    {
        const char *what;
        QByteArray bytes;
        QVariant expected;
    } cases[] = {
        {"eight attributes", eight, true},
        {"eight attributes across two pieces of input", straddling(eight, 20), true},
        {"attributes inside a quoted value", "<plist version='1.0' a='" + many + "'><true/></plist>", true},
        {"a '>' inside quoted values, then text with '='", xml("<array a=\">\" b='>'><string>a=b=c=d=e=f=g=h=i=j</string></array>"),
            QVariantList{"a=b=c=d=e=f=g=h=i=j"}},
        {"a tag and a lone quote inside a comment", xml("<!-- <x" + many + " \" -->\n<true/>"), true},
        {"a tag inside CDATA", xml("<string><![CDATA[<x" + many + ">]]></string>"), QString("<x" + QString::fromLatin1(many) + ">")},
        {"a processing instruction with '>' inside", xml("<?note > " + many + " ?><true/>"), true},
        {"a '[' inside the quoted system id", "<!DOCTYPE plist SYSTEM \"file:///a[1].dtd\"><plist><true/></plist>", true},
        {"UTF-16 after its byte-order mark", utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist><string>\xc3\xa9</string></plist>"),
            QStringLiteral("\u00e9")},
        {"Latin-1 by its declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>\xe9</string></plist>",
            QStringLiteral("\u00e9")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        EXPECT_EQ(read(c.bytes, &why), c.expected);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    }
}

// Qt's reader scans an unfinished comment, CDATA section or processing
// instruction again from its start at every piece of input it is given:
// one of 8 MB (the cap of the Dock's list) took 15 s in pieces of 64 KiB.
// Each reads in time linear in its length.
TEST(PlistXmlReaderTest, LongCommentsAndSectionsReadInLinearTime)
{
    const QByteArray filler(8 * 1000 * 1000, 'x');
    const struct
    {
        const char *what;
        QByteArray bytes;
        QVariant expected;
    } cases[] = {
        {"a comment", xml("<!--" + filler + "--><true/>"), true},
        {"a processing instruction", xml("<?note " + filler + "?><true/>"), true},
        {"a CDATA section", xml("<string><![CDATA[" + filler + "]]></string>"), QString::fromLatin1(filler)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(read(c.bytes), c.expected);
        // A bound against the quadratic cost, generous for a loaded machine.
        EXPECT_LT(timer.elapsed(), 8000);
    }
}

// A Stop pressed 100 ms into the read of a list that once took minutes
// ends the read within a second.
TEST(PlistXmlReaderTest, AStopDuringASlowReadEndsItWithinASecond)
{
    for (const QByteArray &list : {manyAttributes(145000), attributeDefaults(100000)}) {
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
        QVariant value = true;
        std::thread reader([&] {
            const FileRemover::StopScope scope(&stop);
            value = read(list);
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
        QElapsedTimer sinceStop;
        sinceStop.start();
        // A read that holds past the Stop is left to end here, however long.
        while (!done && sinceStop.elapsed() < 1000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(done) << "the read went on past the Stop";
        reader.join();
        EXPECT_FALSE(value.isValid());
    }
}

// A read on a thread whose Stop is set ends at once and says so; the same
// list reads whole without it.
TEST(PlistXmlReaderTest, AStopEndsTheRead)
{
    const QByteArray list = xml("<array><string>" + QByteArray("&amp;").repeated(900000) + "</string></array>");
    std::atomic<bool> stop{true};
    {
        const FileRemover::StopScope scope(&stop);
        QString why;
        EXPECT_FALSE(read(list, &why).isValid());
        EXPECT_EQ(why, QStringLiteral("stopped"));
        ConsoleCapture console;
        EXPECT_FALSE(PlistCodec::fromData(list).isValid());
        EXPECT_EQ(console.count("Not reading the property list (in memory): stopped"), 1);
    }
    stop = false;
    const FileRemover::StopScope scope(&stop);
    EXPECT_EQ(read(list).toList().value(0).toString().size(), 900000);
}

// A text goes through an XML write and read unchanged, or the XML write is
// refused (a carriage return read as a line feed, a control character the
// reader refuses); the binary form carries every one of them.
TEST(PlistXmlReaderTest, TextsComeBackExactlyOrAreNotWrittenAsXml)
{
    const struct
    {
        const char *what;
        QString text;
        bool xml;
    } cases[] = {
        {"carriage returns", QStringLiteral("a\rb\r\nc"), true},
        {"tab and line feed", QStringLiteral("a\tb\nc"), true},
        {"a pair of surrogates", QString::fromUtf8("\xf0\x9f\x98\x80"), true},
        {"a control character", QStringLiteral("a\x01") + "b", false},
        {"U+FFFE", QString(QChar(0xFFFE)), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QVariant &value : {QVariant(QVariantList{c.text}), QVariant(QVariantMap{{c.text, qint64(1)}})}) {
            const QByteArray written = PlistCodec::toXml(value);
            EXPECT_EQ(written.isEmpty(), !c.xml);
            if (c.xml) {
                EXPECT_EQ(PlistCodec::fromData(written), value);
            }
            EXPECT_EQ(PlistCodec::fromData(PlistCodec::toBinary(value)), value);
        }
    }
}
