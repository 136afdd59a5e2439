#include <QDir>
#include <QThread>
#include <gtest/gtest.h>

#include "ScanCode/BrokenLoginItemOperation.h"
#include "ScanCode/KypCleanManager.h"
#include "browser/BrowserTestSupport.h"
#include "platform/FileRemover.h"
#include "platform/PlistCodec.h"
#include "platform/PlistCodecGuard.h"
#include "support/ChildPeak.h"
#include "support/HostileInputs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

using namespace BrowserTestSupport;

namespace {

QString plistBoundsHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

QByteArray plistBoundsXml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

QByteArray repeated(const QByteArray &element, qint64 count)
{
    QByteArray out;
    out.reserve(qsizetype(element.size() * count));
    for (qint64 i = 0; i < count; ++i)
        out += element;
    return out;
}

// A dictionary of `count` keys, each with an empty text.
QByteArray manyKeys(qint64 count)
{
    QByteArray out("<dict>");
    out.reserve(qsizetype(count * 24));
    for (qint64 i = 0; i < count; ++i)
        out += "<key>" + QByteArray::number(i) + "</key><string/>";
    return out + "</dict>";
}

// Runs `child` in a process of its own: it ends, passes and holds less
// than `megabytes` at its peak.
void expectChildPeakUnder(const char *child, long megabytes)
{
    const ChildPeak run = ChildPeak::run(QString::fromLatin1(child));
    EXPECT_TRUE(run.ended) << "it did not end";
    EXPECT_TRUE(run.passed) << qPrintable(run.output);
    if (ChildPeak::peakIsMeaningful()) {
        EXPECT_LT(run.peakKilobytes, megabytes * 1024L) << "peak " << run.peakKilobytes / 1024 << " MB";
    }
}

// A binary list whose top object is an empty array, followed by
// `objectBytes` - 1 bytes of padding, whose trailer declares `declared`
// objects with one-byte offsets (all naming the array).
QByteArray declaringList(qint64 declared, qint64 objectBytes)
{
    QByteArray out;
    out.reserve(qsizetype(8 + objectBytes + declared + 32));
    out += "bplist00";
    out += char(0xA0);
    out += QByteArray(qsizetype(objectBytes - 1), '\0');
    out += QByteArray(qsizetype(declared), char(8));
    out += QByteArray(6, '\0');
    out += char(1); // offset width
    out += char(1); // reference width
    for (const quint64 value : {quint64(declared), quint64(0), quint64(8 + objectBytes)}) {
        for (int shift = 56; shift >= 0; shift -= 8)
            out += char((value >> shift) & 0xFF);
    }
    return out;
}

} // namespace

// An XML list under the read cap can still hold millions of elements, each
// a node of the decoded tree: 9 million <true/> took 3 GB. A list whose
// bytes could decode past the bounds is refused before it is read, and
// every element and key is counted as it is read; each says why. One of an
// ordinary size reads as before.
TEST(PlistBoundsTest, AnXmlListOfMillionsOfElementsIsRefusedBeforeParsing)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *why;
    } refused[] = {
        {"9 million <true/>", plistBoundsXml("<array>" + repeated("<true/>", 9000000) + "</array>"), "decoding it could take"},
        {"7.5 million <array/>", plistBoundsXml("<array>" + repeated("<array/>", 7500000) + "</array>"), "decoding it could take"},
        {"a dictionary of 2 million keys", plistBoundsXml(manyKeys(2000000)), "decoding it could take"},
        {"a dictionary of 150,000 keys", plistBoundsXml(manyKeys(150000)), "a dictionary of more than 100000 keys"},
        {"a million empty texts", plistBoundsXml("<array>" + repeated("<string/>", 1000000) + "</array>"), "decoding it could take"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        const QString why = PlistCodecGuard::refusal(c.bytes);
        EXPECT_TRUE(why.contains(c.why)) << why.toStdString();
        ConsoleCapture console;
        EXPECT_FALSE(PlistCodec::fromData(c.bytes).isValid());
        EXPECT_EQ(console.count("Not reading the property list"), 1);
    }
    const QVariant fine = PlistCodec::fromData(plistBoundsXml("<array>" + repeated("<true/>", 100000) + "</array>"));
    ASSERT_EQ(fine.toList().size(), 100000);
    EXPECT_TRUE(fine.toList().last().toBool());
    const QVariantMap keys = PlistCodec::fromData(plistBoundsXml(manyKeys(50000))).toMap();
    EXPECT_EQ(keys.size(), 50000);
}

// Each caller reads no more than what it reads is ever that large: a launch
// agent of 2 MB is not read at all (a real one is a few kilobytes), and it is
// no broken agent either, since nothing says it does not work.
TEST(PlistBoundsTest, ALaunchAgentLargerThanAnyRealOneIsNotRead)
{
    const QString agent = plistBoundsHome("Library/LaunchAgents/com.large.agent.plist");
    const QByteArray padding = "<!--" + QByteArray(2 * 1024 * 1024, 'x') + "-->";
    TestFiles::write(agent, plistBoundsXml("<dict><key>Program</key><string>/gone/tool</string></dict>" + padding));
    ConsoleCapture console;
    EXPECT_FALSE(PlistCodec::fromFile(agent, PlistCodec::kLaunchFileCap).isValid());
    EXPECT_EQ(console.count("more than the 1048576 read at most"), 1);
    EXPECT_TRUE(PlistCodec::fromFile(agent).isValid());
    EXPECT_FALSE(BrokenLoginItemOperation::isBrokenAgent(agent));
}

// The junk scan of a home with a 60 MB launch agent of 9 million elements
// stays under 1 GB (it took 2.9 GB), and still finds the broken agent beside
// it. Measured in a process of its own.
TEST(PlistBoundsTest, TheJunkScanOfAHugeLaunchAgentStaysUnderAGigabyte)
{
    expectChildPeakUnder("PlistBoundsChild.DISABLED_JunkScanWithAHugeLaunchAgent", 1024);
}

TEST(PlistBoundsChild, DISABLED_JunkScanWithAHugeLaunchAgent)
{
    TestFiles::write(plistBoundsHome("Library/LaunchAgents/com.huge.agent.plist"),
        plistBoundsXml("<dict><key>Program</key><string>/gone/huge</string><key>Flags</key><array>" + repeated("<true/>", 9000000)
            + "</array></dict>"));
    TestFiles::write(plistBoundsHome("Library/LaunchAgents/com.gone.agent.plist"),
        plistBoundsXml("<dict><key>Program</key><string>/gone/tool</string></dict>"));
    KypCleanManager engine;
    engine.initDiscPath();
    bool scanned = false;
    QThread *worker = QThread::create([&] { scanned = engine.scanDiskFile(); });
    worker->start();
    ASSERT_TRUE(waitFor([worker] { return worker->isFinished(); }, 200000));
    delete worker;
    EXPECT_TRUE(scanned);
    QStringList broken;
    for (const ScaneOuputObjectPtr &item : engine.discData().value(7))
        broken << item->path();
    EXPECT_EQ(broken, QStringList{plistBoundsHome("Library/LaunchAgents/com.gone.agent.plist")});
}

// A binary list is checked by the objects it holds, never by the count its
// trailer declares: a count its bytes cannot hold (one byte an object at
// least) is refused, and one they can hold costs nothing for the objects no
// reference reaches. The check ends at its thread's Stop.
TEST(PlistBoundsTest, ABinaryListIsCheckedByWhatItHoldsNotByWhatItDeclares)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        const char *why; // empty when it reads, as an empty array
    } cases[] = {
        {"1,000 objects declared in one byte", declaringList(1000, 1), "it declares 1000 objects in 1 bytes of objects"},
        {"1,000 objects declared in 999 bytes", declaringList(1000, 999), "it declares 1000 objects in 999 bytes of objects"},
        {"1,000 objects declared in 1,000 bytes", declaringList(1000, 1000), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlistCodecGuard::refusal(c.bytes).toStdString(), c.why);
        ConsoleCapture console;
        const QVariant value = PlistCodec::fromData(c.bytes);
        EXPECT_EQ(value, *c.why ? QVariant() : QVariant(QVariantList()));
        EXPECT_EQ(console.count("Not reading the property list (in memory): " + QString::fromLatin1(c.why)), *c.why ? 1 : 0);
    }

    // An array naming one text 10,000 times, checked on a thread whose Stop is set.
    QList<QByteArray> objects{QByteArray("\xAF\x11\x27\x10", 4) + QByteArray("\x00\x01", 2).repeated(10000), QByteArray("\x51x", 2)};
    const QByteArray shared = HostileInputs::binaryPlist(objects, 2);
    std::atomic<bool> stop{true};
    {
        const FileRemover::StopScope scope(&stop);
        EXPECT_EQ(PlistCodecGuard::refusal(shared).toStdString(), "stopped");
        ConsoleCapture console;
        EXPECT_FALSE(PlistCodec::fromData(shared).isValid());
        EXPECT_EQ(console.count("Not reading the property list (in memory): stopped"), 1);
    }
    EXPECT_EQ(PlistCodec::fromData(shared).toList().size(), 10000);
}

// A 60 MB list declaring 60 million objects took 1.3 GB before one object
// was read; one that can hold 30 million and names one took 630 MB. Both
// now take little more than their bytes. Measured in a process of its own.
TEST(PlistBoundsTest, ABinaryListDeclaringMillionsOfObjectsTakesNoMemoryForThem)
{
    expectChildPeakUnder("PlistBoundsChild.DISABLED_BinaryListsDeclaringMillionsOfObjects", 400);
}

TEST(PlistBoundsChild, DISABLED_BinaryListsDeclaringMillionsOfObjects)
{
    {
        const QByteArray declared = declaringList(60000000, 1);
        ConsoleCapture console;
        EXPECT_FALSE(PlistCodec::fromData(declared).isValid());
        EXPECT_EQ(console.count("it declares 60000000 objects in 1 bytes of objects"), 1);
    }
    const QByteArray held = declaringList(30000000, 30000000);
    EXPECT_EQ(PlistCodec::fromData(held), QVariant(QVariantList()));
}
