/*
 * Checks how WebData turns interface counters and PPP status replies into rates, histories, graph
 * scales and display texts. The tests write an interface table through CountersFixture, call
 * setCurrentBandwidth once per simulated sample and compare the result with deltas worked out by
 * hand. A table written before the WebData is set up serves as the baseline for the first sample.
 * For PPP, a PppServer thread on a Unix socket answers the query that setCurrentBandwidth sends.
 */
#include <QFile>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "CountersFixture.h"
#include "memory/WebData.h"

using Interface = CountersFixture::Interface;

namespace {

// A stand-in PPP controller: answers each connection with the given bytes
// after reading the 20-byte request.
class PppServer
{
public:
    PppServer(const QString &path, QByteArray reply, int connections)
        : m_reply(std::move(reply))
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
        ::unlink(encoded.constData());
        // bind fails if the path exists, hence the unlink first: a second server may reuse the
        // path the previous one left behind.
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_fd, 4), 0);
        m_thread = std::thread([this, connections] {
            for (int i = 0; i < connections; ++i) {
                const int client = ::accept(m_fd, nullptr, nullptr);
                if (client < 0)
                    return;
                char request[20];
                qint64 got = 0;
                // A stream socket may deliver the request in pieces. On end of stream or an error
                // the count stays short and no reply is sent.
                while (got < 20) {
                    const ssize_t n = ::recv(client, request + got, size_t(20 - got), 0);
                    if (n <= 0)
                        break;
                    got += n;
                }
                if (got == 20) {
                    quint16 type = 0;
                    std::memcpy(&type, request + 2, 2);
                    // Stored before the reply goes out, so a client that has its answer can
                    // already read the type; atomic because the test reads it from another thread.
                    m_lastType = type;
                    ::send(client, m_reply.constData(), size_t(m_reply.size()), MSG_NOSIGNAL);
                }
                ::close(client);
            }
        });
    }
    // Joining first keeps the descriptor open while the thread may still accept on it. The thread
    // waits for the given number of connections, so a test that makes fewer would hang here.
    ~PppServer()
    {
        m_thread.join();
        ::close(m_fd);
    }
    quint16 lastType() const { return m_lastType; }

    // The header carries the body length at offset 16; the body carries the status at 0, received
    // bytes at 12 and sent bytes at 24. A length other than 36 goes out as a bare header, so 12
    // announces a body that does not follow.
    static QByteArray reply(quint32 bodyLength, quint32 status, quint32 received, quint32 sent)
    {
        QByteArray header(20, '\0');
        std::memcpy(header.data() + 16, &bodyLength, 4);
        QByteArray body(36, '\0');
        std::memcpy(body.data(), &status, 4);
        std::memcpy(body.data() + 12, &received, 4);
        std::memcpy(body.data() + 24, &sent, 4);
        return bodyLength == 36 ? header + body : header;
    }

private:
    int m_fd = -1;
    QByteArray m_reply;
    std::thread m_thread;
    std::atomic<quint16> m_lastType{0};
};

QString text(const AttributedText &attributed)
{
    return attributed.text();
}

} // namespace

// The unit changes just above a bound, not at it: 1000000 is still 1000.0 K/s, while 1000001 is
// 1.0 M/s. Rounding to one decimal turns 999 into 1.0.
TEST(WebData, SizeTextsPickNumberAndUnitByThreshold)
{
    const struct
    {
        long rate;
        const char *number;
        const char *unit;
    } cases[] = {
        {0, "0.0", "K/s"},
        {-5, "0.0", "K/s"},
        {999, "1.0", "K/s"},
        {1000000, "1000.0", "K/s"},
        {1000001, "1.0", "M/s"},
        {1500000000, "1.5", "G/s"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(text(WebData::getSizeString1(c.rate)), c.number) << c.rate;
        EXPECT_EQ(text(WebData::getSizeString2(c.rate)), c.unit) << c.rate;
    }
    const auto number = WebData::getSizeString1(5000).attributesAt(0);
    EXPECT_EQ(number.font->family, "Helvetica Neue Light");
    EXPECT_EQ(number.font->pointSize, 12);
    EXPECT_EQ(number.color, (AttributedText::Color{1, 1, 1, 1}));
    EXPECT_EQ(number.kern, 1);
    EXPECT_EQ(number.alignment, AttributedText::Alignment::Left);
    EXPECT_EQ(WebData::getSizeString2(5000).attributesAt(0).alignment, AttributedText::Alignment::Right);
}

TEST(WebData, TwoQuietSamplesGiveZeroAndKilobytes)
{
    CountersFixture fixture;
    fixture.writeInterfaces({{"eth0", 5000, 7000}});
    WebData web;
    EXPECT_EQ(web.recvMax(), 10000);
    EXPECT_TRUE(web.recvDatas().isEmpty());
    web.setRefreshRate(1.0f);
    web.setCurrentBandwidth();
    EXPECT_EQ(text(web.sendInfo()), "0.0");
    EXPECT_EQ(text(web.sendInfo2()), "K/s");
    EXPECT_EQ(text(web.recvInfo()), "0.0");
    EXPECT_EQ(text(web.recvInfo2()), "K/s");
    EXPECT_EQ(web.sendDatas(), QList<int>({0}));
    EXPECT_EQ(web.recvDatas(), QList<int>({0}));
}

// Sample i adds i * 200 received bytes over 2 seconds, a rate of i * 100, and half that for sent.
// The oldest of the 34 samples falls out, so the received history starts at sample 2 with 200.
TEST(WebData, RatesAreDeltasOverTheRefreshRateAndHistoriesKeep33)
{
    CountersFixture fixture;
    quint64 received = 1000;
    quint64 sent = 1000;
    fixture.writeInterfaces({{"eth0", received, sent}});
    WebData web;
    web.setRefreshRate(2.0f);
    for (int i = 1; i <= 34; ++i) {
        received += quint64(i) * 200;
        sent += quint64(i) * 100;
        fixture.writeInterfaces({{"eth0", received, sent}});
        web.setCurrentBandwidth();
    }
    EXPECT_EQ(web.recvBytes(), 34 * 100);
    EXPECT_EQ(web.sendBytes(), 34 * 50);
    ASSERT_EQ(web.recvDatas().size(), 33);
    EXPECT_EQ(web.recvDatas().first(), 2 * 100); // sample 1 dropped
    EXPECT_EQ(web.sendDatas().last(), 34 * 50);
    EXPECT_EQ(text(web.recvInfo()), "3.4");
}

TEST(WebData, ACounterThatGoesDownIsAResetAndCountsNothing)
{
    CountersFixture fixture;
    WebData web;
    // Close enough below 2^32 that a drop to 200, if taken for a 32-bit wrap, would count 296 +
    // 200 = 496 bytes. A reset has to count 0.
    const quint64 high = (1ULL << 32) - 296;
    web.setInterfaceBandwidth("tun0", high, 1000);
    // A reconnect restarts the counters under the same name.
    web.setInterfaceBandwidth("tun0", 200, 1500);
    const auto &entry = web.interfaceStats().last();
    EXPECT_EQ(entry.in.bytes_delta, 0u);
    // bsd_bytes_prev is the reading before the latest one, so it still holds the high value, and
    // the reset does not lower the running total in bytes.
    EXPECT_EQ(entry.in.bsd_bytes_prev, high);
    EXPECT_EQ(entry.in.bytes, high);
    EXPECT_EQ(entry.out.bytes_delta, 500u);
    // Counting goes on from the new start, past 32 bits too.
    web.setInterfaceBandwidth("tun0", (1ULL << 32) + 300, 1600);
    // The base is now the 200 read after the reset: 2^32 + 300 - 200 = 2^32 + 100, a delta that
    // needs 64 bits.
    EXPECT_EQ(web.interfaceStats().last().in.bytes_delta, (1ULL << 32) + 100);
}

// The fall from 4000000000 to 100 must give a rate of 0. The climb after it is 8000000000 bytes a
// second, so the rate is held at 2147483647, whose text is 2.1.
TEST(WebData, AResetInterfaceShowsNoTrafficAndRatesNeverOverflow)
{
    CountersFixture fixture;
    fixture.writeInterfaces({{"tun0", 4000000000ULL, 4000000000ULL}});
    WebData web;
    web.setRefreshRate(0.5f);
    fixture.writeInterfaces({{"tun0", 100, 100}});
    web.setCurrentBandwidth();
    EXPECT_EQ(web.recvBytes(), 0);
    EXPECT_EQ(web.sendBytes(), 0);
    // 4 GB in half a second is more than an int holds: the rate stops at its largest value.
    fixture.writeInterfaces({{"tun0", 100 + 4000000000ULL, 100 + 4000000000ULL}});
    web.setCurrentBandwidth();
    EXPECT_EQ(web.recvBytes(), std::numeric_limits<int>::max());
    EXPECT_EQ(web.sendBytes(), std::numeric_limits<int>::max());
    EXPECT_EQ(text(web.sendInfo()), "2.1");
}

// One zero reading silences both directions: going from 1000 and 1000 to 5000 and 0, the received
// side grew by 4000 but still counts nothing.
TEST(WebData, AZeroCounterGivesNoDeltaInEitherDirection)
{
    CountersFixture fixture;
    WebData web;
    web.setInterfaceBandwidth("eth1", 1000, 1000);
    for (const auto &reading : {std::pair<quint64, quint64>{5000, 0}, {0, 5000}}) {
        web.setInterfaceBandwidth("eth1", reading.first, reading.second);
        const auto &entry = web.interfaceStats().last();
        EXPECT_EQ(entry.in.bytes_delta, 0u);
        EXPECT_EQ(entry.out.bytes_delta, 0u);
    }
}

// Only eth0 adds to the rates: 4000 - 1000 = 3000 received and 2000 - 1000 = 1000 sent. lo keeps
// an entry in the statistics without being counted, whereas wlan0, written as down, gets none.
TEST(WebData, LoopbackAndDownInterfacesNeverCount)
{
    CountersFixture fixture;
    fixture.writeInterfaces({{"lo", 1000, 1000}, {"eth0", 1000, 1000}, {"wlan0", 1000, 1000, false}});
    WebData web;
    web.setRefreshRate(1.0f);
    fixture.writeInterfaces({{"lo", 900000, 900000}, {"eth0", 4000, 2000}, {"wlan0", 800000, 800000, false}});
    web.setCurrentBandwidth();
    EXPECT_EQ(web.recvBytes(), 3000);
    EXPECT_EQ(web.sendBytes(), 1000);
    QList<QByteArray> names;
    for (const auto &entry : web.interfaceStats())
        names << entry.name;
    EXPECT_EQ(names, QList<QByteArray>({"ppp0", "lo", "eth0"}));
}

// usb0 has no earlier reading, so its delta is the counter itself; eth0 stands still and adds 0.
TEST(WebData, AnInterfaceFirstSeenLaterCountsItsWholeCounter)
{
    CountersFixture fixture;
    fixture.writeInterfaces({{"eth0", 1000, 1000}});
    WebData web;
    web.setRefreshRate(1.0f);
    fixture.writeInterfaces({{"eth0", 1000, 1000}, {"usb0", 3000, 4000}});
    web.setCurrentBandwidth();
    EXPECT_EQ(web.recvBytes(), 3000);
    EXPECT_EQ(web.sendBytes(), 4000);
}

TEST(WebData, ScaleIsHalfThePeakShownAndComesDownWhenItLeaves)
{
    CountersFixture fixture;
    quint64 received = 1000;
    quint64 sent = 1000;
    fixture.writeInterfaces({{"eth0", received, sent}});
    WebData web;
    web.setRefreshRate(1.0f);
    // Both graphs share one scale: half the highest rate in either history, but at least 10000. A
    // peak of 5000 would give 2500 and is raised to 10000; 50000 received gives 25000, which holds
    // through the quiet third step until 60000 sent gives 30000.
    const struct
    {
        quint64 recv;
        quint64 send;
        long max;
    } steps[] = {{5000, 100, 10000}, {50000, 100, 25000}, {1000, 100, 25000}, {100, 60000, 30000}, {10, 10, 30000}};
    for (const auto &step : steps) {
        received += step.recv;
        sent += step.send;
        fixture.writeInterfaces({{"eth0", received, sent}});
        web.setCurrentBandwidth();
        EXPECT_EQ(web.maxRecv(), step.max);
        EXPECT_EQ(web.maxSend(), step.max);
    }
    // Once the peak has scrolled out of both graphs the scale follows what is left.
    for (int i = 0; i < WebData::kHistorySize; ++i) {
        received += 3000;
        sent += 100;
        fixture.writeInterfaces({{"eth0", received, sent}});
        web.setCurrentBandwidth();
    }
    // The highest rate left is 3000, whose half is under the lower bound. Below, 40000 received
    // lifts the send scale as well, to 20000.
    EXPECT_EQ(web.maxRecv(), 10000);
    received += 40000;
    fixture.writeInterfaces({{"eth0", received, sent}});
    web.setCurrentBandwidth();
    EXPECT_EQ(web.maxSend(), 20000);
}

TEST(WebData, AFailingInterfaceReadSumsThePreviousDeltasAgain)
{
    CountersFixture fixture;
    fixture.writeInterfaces({{"eth0", 1000, 1000}});
    WebData web;
    web.setRefreshRate(1.0f);
    fixture.writeInterfaces({{"eth0", 3000, 1500}});
    web.setCurrentBandwidth();
    // With the table gone no new deltas are formed, so the 3000 - 1000 = 2000 of the last good
    // read enters the history again rather than a 0.
    QFile::remove(fixture.procRoot() + "/net/dev");
    web.setCurrentBandwidth();
    EXPECT_EQ(web.recvDatas(), QList<int>({2000, 2000}));
}

TEST(WebData, PppStatusOfARunningLinkAddsItsCounts)
{
    CountersFixture fixture;
    const QString path = fixture.procRoot() + "/ppp.sock";
    WebData::setPppSocketPath(path);
    WebData web;
    web.setRefreshRate(1.0f);
    {
        // The inner scope ends this server before the next one binds the same path.
        PppServer server(path, PppServer::reply(36, 8, 5000, 7000), 1);
        testing::internal::CaptureStderr();
        web.setCurrentBandwidth();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(server.lastType(), 2);
    }
    const auto &ppp = web.interfaceStats().first();
    EXPECT_EQ(ppp.name, "ppp0");
    EXPECT_EQ(ppp.in.bytes, 5000u);
    EXPECT_EQ(ppp.out.bytes, 7000u);
    EXPECT_EQ(web.recvBytes(), 0); // the totals grow, not the rates
    {
        // A link that is not running adds nothing.
        PppServer server(path, PppServer::reply(36, 5, 5000, 7000), 1);
        web.setCurrentBandwidth();
    }
    EXPECT_EQ(web.interfaceStats().first().in.bytes, 5000u);
}

TEST(WebData, PppRepliesWithoutOrWithABadBody)
{
    CountersFixture fixture;
    const QString path = fixture.procRoot() + "/ppp.sock";
    WebData::setPppSocketPath(path);
    WebData web;
    web.setRefreshRate(1.0f);
    {
        PppServer server(path, PppServer::reply(0, 8, 0, 0), 1);
        testing::internal::CaptureStderr();
        web.setCurrentBandwidth();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    {
        // The header announces 12 bytes, and that length has to be quoted in the log, unlike the
        // length 0 above, which passes without a message.
        PppServer server(path, PppServer::reply(12, 8, 0, 0), 1);
        testing::internal::CaptureStderr();
        web.setCurrentBandwidth();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("Message length no good: 12."), std::string::npos) << log;
    }
    EXPECT_EQ(web.interfaceStats().first().in.bytes, 0u);
}

TEST(WebData, AMissingPppControllerIsReportedOnceUntilAQuerySucceeds)
{
    CountersFixture fixture;
    const QString path = fixture.procRoot() + "/ppp.sock";
    WebData::setPppSocketPath(path);
    fixture.writeInterfaces({{"eth0", 1000, 1000}});
    testing::internal::CaptureStderr();
    WebData web;
    web.setRefreshRate(1.0f);
    for (int i = 0; i < 5; ++i)
        web.setCurrentBandwidth();
    std::string log = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (size_t at = log.find("Could not connect to pppconfd: "); at != std::string::npos; at = log.find("Could not connect", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_EQ(web.recvDatas(), QList<int>({0, 0, 0, 0, 0})); // the rates go on

    {
        // A reply without a body is enough to count as a success, which arms the report again for
        // the two failures below.
        PppServer server(path, PppServer::reply(0, 0, 0, 0), 1);
        web.setCurrentBandwidth();
    }
    ::unlink(QFile::encodeName(path).constData());
    testing::internal::CaptureStderr();
    web.setCurrentBandwidth();
    web.setCurrentBandwidth();
    log = testing::internal::GetCapturedStderr();
    // Equal first and last positions mean at most one message, which also holds when there is
    // none; the next check rules that out.
    EXPECT_EQ(log.find("Could not connect"), log.rfind("Could not connect")) << log;
    EXPECT_NE(log.find("Could not connect"), std::string::npos) << log;
}
