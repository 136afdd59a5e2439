/*
 * Drives the usage counters from the first increment to the posted report, with the counters kept
 * in one property list on disk and the report caught by a local HTTP server. Counting and status
 * calls write the file, postReport() answers whether there was something to send, and once a
 * report has gone out the file is gone too. The tests read the file back through PlistCodec, so
 * they check what is stored. ReportServer must exist before a report is posted, because its
 * constructor points the web host variable at its own port.
 */
#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/Dispatch.h"
#include "platform/HardwareSerial.h"
#include "platform/PlistCodec.h"
#include "public/WebHost.h"
#include "shell/UserBehavior.h"
#include "support/TestEnvironment.h"

namespace {

// Reads the file anew at each call, so a test sees what the last call stored and not a cached
// copy.
QVariantMap counters()
{
    return PlistCodec::fromFile(UserBehavior::plistPath()).toMap();
}

// A one-shot HTTP server on 127.0.0.1 that records the first request and answers 200.
class ReportServer
{
public:
    // With no port given, listen() lets the system pick a free one, so runs side by side do not
    // collide.
    ReportServer()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            // A request may arrive in several pieces. The bytes gather in m_raw, and the answer
            // goes out once complete() finds the whole body there.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_raw += socket->readAll();
                if (complete()) {
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    // Bytes still waiting to be written are sent before the connection closes, so
                    // the answer is not cut off.
                    socket->disconnectFromHost();
                }
            });
        });
        // Comes after listen(), since serverPort() is 0 until then.
        qputenv("MORAVEL_WEB_HOST", QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()).toUtf8());
    }
    // qWaitFor() keeps the event loop turning, which this server needs to answer a post still
    // under way. A plain blocking wait would leave that post without its answer.
    ~ReportServer()
    {
        // The post runs on the global queue and may still be reading the answer;
        // letting the process end under it crashes at exit.
        const bool idle = QTest::qWaitFor([] { return Dispatch::globalQueue()->activeThreadCount() == 0; }, 10000);
        EXPECT_TRUE(idle);
        qunsetenv("MORAVEL_WEB_HOST");
    }

    // With a head of 60 bytes and a Content-Length of 5, end is 60, the body starts at 64 and the
    // request is complete at 69 bytes. A request without a length counts as complete at the blank
    // line.
    bool complete() const
    {
        const int end = m_raw.indexOf("\r\n\r\n");
        return end >= 0 && m_raw.size() - (end + 4) >= contentLength();
    }
    QByteArray head() const { return m_raw.left(m_raw.indexOf("\r\n\r\n")); }
    // Has meaning once the blank line has arrived: without it indexOf() gives -1 and the body
    // would seem to start at byte 3.
    QByteArray body() const { return m_raw.mid(m_raw.indexOf("\r\n\r\n") + 4); }
    int contentLength() const
    {
        // Header names are case-insensitive in HTTP, hence the (?i).
        const auto match = QRegularExpression("(?i)content-length:\\s*(\\d+)").match(QString::fromLatin1(head()));
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

private:
    QTcpServer m_server;
    QByteArray m_raw;
};

} // namespace

TEST(UserBehavior, CountingCreatesTheFileAndAddsOne)
{
    EXPECT_EQ(UserBehavior::plistPath(), TestEnvironment::home() + "/.local/share/Moravel/Documents/userBehavior.plist");
    EXPECT_FALSE(QFile::exists(UserBehavior::plistPath()));
    UserBehavior::VtqUserAddBehaviorCountByKey2("system_scan");
    EXPECT_EQ(counters().value("system_scan").toLongLong(), 1);
    // A second key must not disturb the first: the counts end at 2 and 1.
    UserBehavior::VtqUserAddBehaviorCountByKey2("system_scan");
    UserBehavior::VtqUserAddBehaviorCountByKey2("enter_privacy");
    EXPECT_EQ(counters().value("system_scan").toLongLong(), 2);
    EXPECT_EQ(counters().value("enter_privacy").toLongLong(), 1);
}

TEST(UserBehavior, SettingAStatusLeavesItAtOneAndDoesNotRewriteAOne)
{
    UserBehavior::VtqUserCompareWhichModuleStatusByKey2("Start_App");
    EXPECT_EQ(counters().value("Start_App").toLongLong(), 1);

    // A stored 5 must come back as 1. A counter would have made it 6.
    PlistCodec::writeFile(UserBehavior::plistPath(), QVariantMap{{"Start_App", 5}}, false);
    UserBehavior::VtqUserCompareWhichModuleStatusByKey2("Start_App");
    EXPECT_EQ(counters().value("Start_App").toLongLong(), 1);

    // Already 1: the file is not written again (a different value planted beside it survives byte for byte).
    const QByteArray planted = PlistCodec::toBinary(QVariantMap{{"Start_App", 1}, {"x", 3}});
    QFile file(UserBehavior::plistPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(planted);
    file.close();
    UserBehavior::VtqUserCompareWhichModuleStatusByKey2("Start_App");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares bytes and not values, so that a rewrite of the same values in another encoding
    // would show as well.
    EXPECT_EQ(file.readAll(), planted);
}

// Counting into a file that does not parse would mean replacing its content, so both writing calls
// have to leave it as it is.
TEST(UserBehavior, AnUnreadableFileIsNeitherCountedIntoNorReported)
{
    QFile file(UserBehavior::plistPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a property list");
    file.close();
    UserBehavior::VtqUserAddBehaviorCountByKey2("system_scan");
    UserBehavior::VtqUserCompareWhichModuleStatusByKey2("Start_App");
    EXPECT_FALSE(UserBehavior::postReport());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a property list"));
}

TEST(UserBehavior, NoFileOrAnEmptyDictionarySendsNothing)
{
    // With a server ready to answer 200, a false result comes from having nothing to send and not
    // from a failed post.
    ReportServer server;
    EXPECT_FALSE(UserBehavior::postReport());
    PlistCodec::writeFile(UserBehavior::plistPath(), QVariantMap(), false);
    EXPECT_FALSE(UserBehavior::postReport());
    EXPECT_TRUE(QFile::exists(UserBehavior::plistPath()));
}

TEST(UserBehavior, TheReportReachesTheServerAsOneJsonObjectAndEmptiesTheCounters)
{
    ReportServer server;
    UserBehavior::VtqUserAddBehaviorCountByKey2("system_scan");
    UserBehavior::VtqUserAddBehaviorCountByKey2("system_scan");
    UserBehavior::VtqUserAddBehaviorCountByKey2("Version"); // overwritten by the fixed key
    UserBehavior::VtqUserCompareWhichModuleStatusByKey2("Start_App");

    UserBehavior::VtqUserPostUserBehaviorDataToServer();
    // The post runs on another thread while this wait turns the event loop the server answers
    // from.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.complete(); }, 10000));

    const QString head = QString::fromLatin1(server.head());
    EXPECT_TRUE(head.startsWith("POST /api/user/behavior/ HTTP/1.1")) << head.toStdString();
    EXPECT_TRUE(head.contains(QRegularExpression("(?i)content-type: application/json"))) << head.toStdString();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(server.body(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << server.body().constData();
    ASSERT_TRUE(document.isObject());
    const QJsonObject report = document.object();
    EXPECT_EQ(report.value("App Name").toString(), "Moravel");
    EXPECT_EQ(report.value("Version").toString(), MORAVEL_VERSION);
    EXPECT_EQ(report.value("Time").toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    const QString uuid = report.value("UUID").toString();
    EXPECT_FALSE(uuid.isEmpty());
    EXPECT_EQ(report.value("system_scan").toInteger(), 2);
    EXPECT_EQ(report.value("Start_App").toInteger(), 1);
    // Four fixed keys (App Name, Version, Time, UUID) and two counters. The counter called Version
    // gave way to the fixed key and adds no seventh.
    EXPECT_EQ(report.size(), 6);

    // The counters start again from nothing.
    EXPECT_FALSE(QFile::exists(UserBehavior::plistPath()));
}

TEST(UserBehavior, TheReportCarriesTheSerialOrItsPlaceholder)
{
    const QString serialFile = TestEnvironment::home() + "/product_serial";
    QFile file(serialFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PF3K9XQ2\n");
    file.close();
    HardwareSerial::setSourcePath(serialFile);
    // The newline that ends the file is not part of the serial.
    EXPECT_EQ(UserBehavior::reportObject({}).value("UUID").toString(), "PF3K9XQ2");

    HardwareSerial::setSourcePath(TestEnvironment::root() + "/no-such-serial");
    const QVariantMap report = UserBehavior::reportObject({{"enter_system", 3}});
    EXPECT_EQ(report.value("UUID").toString(), HardwareSerial::PlaceholderSerial);
    EXPECT_EQ(report.value("enter_system").toLongLong(), 3);
    // The four fixed keys and enter_system.
    EXPECT_EQ(report.size(), 5);
    HardwareSerial::setSourcePath(QString());
}

TEST(WebHost, TheBuiltInHostIsHttpsAndTheEnvironmentOverridesIt)
{
    // Cleared first, as a value inherited from the calling shell would hide the built-in host.
    qunsetenv("MORAVEL_WEB_HOST");
    EXPECT_TRUE(WebHost::base().startsWith("https://"));
    qputenv("MORAVEL_WEB_HOST", "http://127.0.0.1:8080/");
    // The host ends in a slash and the path begins with one; the joined address has a single slash
    // there.
    EXPECT_EQ(WebHost::url("/api/user/behavior/").toString(), "http://127.0.0.1:8080/api/user/behavior/");
    qunsetenv("MORAVEL_WEB_HOST");
}
