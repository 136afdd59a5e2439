#include <QDir>
#include <QThread>
#include <gtest/gtest.h>

#include "ScanCode/BrokenLoginItemOperation.h"
#include "ScanCode/KypCleanManager.h"
#include "browser/BrowserTestSupport.h"
#include "platform/PlistCodec.h"
#include "platform/PlistCodecGuard.h"
#include "support/ChildPeak.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

using namespace BrowserTestSupport;

namespace {

QString home(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

QByteArray xml(const QByteArray &body)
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
        {"9 million <true/>", xml("<array>" + repeated("<true/>", 9000000) + "</array>"), "decoding it could take"},
        {"7.5 million <array/>", xml("<array>" + repeated("<array/>", 7500000) + "</array>"), "decoding it could take"},
        {"a dictionary of 2 million keys", xml(manyKeys(2000000)), "decoding it could take"},
        {"a dictionary of 150,000 keys", xml(manyKeys(150000)), "a dictionary of more than 100000 keys"},
        {"a million empty texts", xml("<array>" + repeated("<string/>", 1000000) + "</array>"), "decoding it could take"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        const QString why = PlistCodecGuard::refusal(c.bytes);
        EXPECT_TRUE(why.contains(c.why)) << why.toStdString();
        ConsoleCapture console;
        EXPECT_FALSE(PlistCodec::fromData(c.bytes).isValid());
        EXPECT_EQ(console.count("Not reading the property list"), 1);
    }
    const QVariant fine = PlistCodec::fromData(xml("<array>" + repeated("<true/>", 100000) + "</array>"));
    ASSERT_EQ(fine.toList().size(), 100000);
    EXPECT_TRUE(fine.toList().last().toBool());
    const QVariantMap keys = PlistCodec::fromData(xml(manyKeys(50000))).toMap();
    EXPECT_EQ(keys.size(), 50000);
}

// Each caller reads no more than what it reads is ever that large: a launch
// agent of 2 MB is not read at all (a real one is a few kilobytes), and it is
// no broken agent either, since nothing says it does not work.
TEST(PlistBoundsTest, ALaunchAgentLargerThanAnyRealOneIsNotRead)
{
    const QString agent = home("Library/LaunchAgents/com.large.agent.plist");
    const QByteArray padding = "<!--" + QByteArray(2 * 1024 * 1024, 'x') + "-->";
    TestFiles::write(agent, xml("<dict><key>Program</key><string>/gone/tool</string></dict>" + padding));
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
    const ChildPeak run = ChildPeak::run(QStringLiteral("PlistBoundsChild.DISABLED_JunkScanWithAHugeLaunchAgent"));
    EXPECT_TRUE(run.ended) << "the scan did not end";
    EXPECT_TRUE(run.passed) << qPrintable(run.output);
    if (ChildPeak::peakIsMeaningful()) {
        EXPECT_LT(run.peakKilobytes, 1024L * 1024L) << "peak " << run.peakKilobytes / 1024 << " MB";
    }
}

TEST(PlistBoundsChild, DISABLED_JunkScanWithAHugeLaunchAgent)
{
    TestFiles::write(home("Library/LaunchAgents/com.huge.agent.plist"),
        xml("<dict><key>Program</key><string>/gone/huge</string><key>Flags</key><array>" + repeated("<true/>", 9000000)
            + "</array></dict>"));
    TestFiles::write(home("Library/LaunchAgents/com.gone.agent.plist"), xml("<dict><key>Program</key><string>/gone/tool</string></dict>"));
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
    EXPECT_EQ(broken, QStringList{home("Library/LaunchAgents/com.gone.agent.plist")});
}
