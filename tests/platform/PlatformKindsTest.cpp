/*
 * Builds small fixtures under the test home and root and checks what four platform helpers report
 * about them: saved folder references, file types, the machine's serial and the user's running
 * programs. HardwareSerial and ProcessList read from a path set through a static setter, and that
 * setting outlives the call. The tests that use it point it at their own fixture and set it back
 * to an empty path afterwards.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Bookmark.h"
#include "platform/HardwareSerial.h"
#include "platform/PlistCodec.h"
#include "platform/ProcessList.h"
#include "platform/RunningApplications.h"
#include "platform/UtiTypes.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

// The smallest valid PNG: one transparent pixel.
const QByteArray kPng
    = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");

} // namespace

TEST(Bookmark, ResolvesWhileTheFolderExists)
{
    QTemporaryDir dir(TestEnvironment::home() + "/bookmark-XXXXXX");
    const QByteArray data = Bookmark::create(TestEnvironment::home());
    ASSERT_FALSE(data.isEmpty());
    bool stale = true;
    EXPECT_EQ(Bookmark::resolve(data, &stale), TestEnvironment::home());
    EXPECT_FALSE(stale);

    // The data has to be made while the folder exists; once it is removed, neither resolving the
    // data nor making it again gives anything.
    const QByteArray gone = Bookmark::create(dir.path());
    ASSERT_TRUE(dir.remove());
    EXPECT_TRUE(Bookmark::resolve(gone).isEmpty());
    EXPECT_TRUE(Bookmark::resolve("garbage").isEmpty());
    EXPECT_TRUE(Bookmark::resolve(QByteArray()).isEmpty());
    EXPECT_TRUE(Bookmark::create(dir.path()).isEmpty());
}

TEST(UtiTypes, TellsApplicationsAndImages)
{
    QTemporaryDir dir(TestEnvironment::home() + "/types-XXXXXX");
    const QString d = dir.path();
    QDir().mkpath(d + "/Tool.app/Contents");
    QDir().mkpath(d + "/Upper.APP");
    QDir().mkpath(d + "/folder");
    TestFiles::write(d + "/file.app", "not a folder");
    TestFiles::write(d + "/photo.png", kPng);
    TestFiles::write(d + "/photo-without-extension", kPng);
    TestFiles::write(d + "/notes.txt", "hello");
    TestFiles::write(d + "/unknown.zzqq", QByteArray("\x01\x02\x03\x04", 4));
    QDir().mkpath(d + "/looks.png");

    struct Case
    {
        const char *name;
        bool application;
        bool image;
    };
    // The rows set the name against what is really there. Upper.APP passes with a capital
    // extension and nothing inside, file.app fails for not being a folder, photo-without-extension
    // passes on its content, and looks.png fails for being a folder.
    const Case cases[] = {
        {"Tool.app", true, false},
        {"Upper.APP", true, false},
        {"folder", false, false},
        {"file.app", false, false},
        {"photo.png", false, true},
        {"photo-without-extension", false, true},
        {"notes.txt", false, false},
        {"unknown.zzqq", false, false},
        {"looks.png", false, false},
        {"missing.png", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(UtiTypes::isApplication(d + "/" + c.name), c.application) << c.name;
        EXPECT_EQ(UtiTypes::isImage(d + "/" + c.name), c.image) << c.name;
    }
}

TEST(HardwareSerial, ReadsTheFirmwareSerialOrFallsBackToThePlaceholder)
{
    const QString source = TestEnvironment::home() + "/product_serial";
    HardwareSerial::setSourcePath(source);
    EXPECT_EQ(HardwareSerial::serialNumber(), HardwareSerial::PlaceholderSerial) << "unreadable";
    TestFiles::write(source, " \n");
    EXPECT_EQ(HardwareSerial::serialNumber(), HardwareSerial::PlaceholderSerial) << "empty";
    // The path stays the same between these calls while the answers change, so the file is read
    // anew each time; the line end is stripped.
    TestFiles::write(source, "PF2ABCDE\n");
    EXPECT_EQ(HardwareSerial::serialNumber(), "PF2ABCDE");
    HardwareSerial::setSourcePath(QString());
    EXPECT_FALSE(HardwareSerial::serialNumber().isEmpty());
}

TEST(RunningApplications, ListsTheUsersProgramsWithTheirBundles)
{
    QTemporaryDir root(TestEnvironment::root() + "/proc-XXXXXX");
    const QString apps = TestEnvironment::root() + "/Applications";
    const QString mine = QStringLiteral("Uid:\t%1\t%1\t%1\t%1\n").arg(getuid());
    const QString other = QStringLiteral("Uid:\t%1\t%1\t%1\t%1\n").arg(getuid() + 1);
    TestFiles::write(
        apps + "/Web Browser.app/Contents/Info.plist", PlistCodec::toXml(QVariantMap{{"CFBundleIdentifier", "org.example.browser"}}));
    // Writes one process folder laid out as in /proc. The exe link may dangle, as the test does
    // not create the programs it names; an empty exe leaves the link out.
    auto process = [&](int pid, const QByteArray &comm, const QString &exe, const QString &status) {
        TestFiles::write(root.path() + QStringLiteral("/%1/comm").arg(pid), comm);
        TestFiles::write(root.path() + QStringLiteral("/%1/status").arg(pid), status.toUtf8());
        if (!exe.isEmpty())
            QFile::link(exe, root.path() + QStringLiteral("/%1/exe").arg(pid));
    };
    // 40 is written before 7 and would also come first in text order, yet the list must come back
    // ordered by number.
    process(40, "browser\n", apps + "/Web Browser.app/Contents/MacOS/browser", mine);
    process(7, "editor\n", "/usr/bin/editor", mine);
    process(41, "daemon\n", "/usr/sbin/daemon", other);
    process(42, "kthreadd\n", QString(), mine);
    ProcessList::setProcRoot(root.path());
    // The root is set back before the first assertion, since a failing one leaves the test at once
    // and would keep the fixture in use.
    const QList<RunningApplication> list = RunningApplications::list();
    ProcessList::setProcRoot(QString());

    // 41 drops out for its user and 42 for having no exe link, which leaves 7 and 40.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].pid, 7);
    EXPECT_EQ(list[0].name, "editor");
    EXPECT_TRUE(list[0].bundlePath.isEmpty());
    EXPECT_EQ(list[1].pid, 40);
    // comm says "browser" and the property list holds no name, so this one comes from the bundle
    // folder without its extension.
    EXPECT_EQ(list[1].name, "Web Browser");
    EXPECT_EQ(list[1].bundlePath, apps + "/Web Browser.app");
    EXPECT_EQ(list[1].bundleIdentifier, "org.example.browser");
    EXPECT_EQ(list[1].executablePath, apps + "/Web Browser.app/Contents/MacOS/browser");
}
