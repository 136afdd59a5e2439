/*
 * Samples network byte counters and turns them into rates, display texts, histories and a graph
 * scale. A sample reads the interfaces that are up, updates their entries, asks the PPP controller
 * for its status, then sums the entries except loopback. The constructor takes a first sample that
 * sets the baselines, so texts and histories start with the second one. Rates also need a refresh
 * rate other than 0, and it should match the interval at which the owner samples.
 */
#include "memory/WebData.h"

#include <QMutex>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "memory/KernelCounters.h"
#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/SystemReason.h"
#include "public/LanguageSetting.h"

namespace {

QMutex g_lock;
QString g_pppSocketPath;

constexpr int kNameLength = 31;
constexpr quint32 kPppStatusRunning = 8;
constexpr quint32 kPppBodyLength = 36;
// A controller that accepts and never answers must not hold the sample up.
constexpr int kPppTimeoutMs = 1000;

struct PppHeader
{
    quint16 flags = 0;
    quint16 type = 0;
    quint32 result = 0;
    quint32 cookie = 0;
    quint32 link = 0;
    quint32 length = 0;
};
// The header is sent and received as raw memory, so it must hold no padding: two 2-byte fields and
// four 4-byte fields make 20.
static_assert(sizeof(PppHeader) == 20);

constexpr quint16 kPppStatusRequest = 2;

AttributedText::Attributes sizeAttributes(AttributedText::Alignment alignment)
{
    AttributedText::Attributes attributes;
    attributes.font = AttributedText::Font{QStringLiteral("Helvetica Neue Light"), 12, 300};
    attributes.color = AttributedText::Color{1, 1, 1, 1};
    attributes.kern = 1;
    attributes.alignment = alignment;
    return attributes;
}

QString errorText()
{
    return SystemReason::words(errno);
}

// Reads until `size` bytes, the end of the stream or an error; the count read, or -1 on an error.
qint64 readFully(int fd, char *buffer, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::recv(fd, buffer + done, size_t(size - done), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// Moves the latest raw counter to the previous one and adds the difference to the running total.
// From 1000 to 1500 the delta is 500; from 1000 to 200 it is 0, and 200 becomes the next baseline.
void addDelta(WebData::io_stats &stats, quint64 counter, bool zeroReading)
{
    stats.bsd_bytes_prev = stats.bsd_bytes;
    stats.bsd_bytes = counter;
    // The kernel's counters are 64 bits wide and never wrap in practice: one
    // that goes down was reset (a VPN or PPP link reconnected under its name).
    const bool reset = counter < stats.bsd_bytes_prev;
    stats.bytes_delta = zeroReading || reset ? 0 : counter - stats.bsd_bytes_prev;
    stats.bytes_prev = stats.bytes;
    stats.bytes += stats.bytes_delta;
}

// Bytes per second, clamped to what an int holds before the cast.
int ratePerSecond(quint64 bytes, float seconds)
{
    const double rate = double(bytes) / double(seconds);
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0.
    if (!(rate > 0))
        return 0;
    return rate >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(rate);
}

} // namespace

void WebData::setPppSocketPath(const QString &path)
{
    QMutexLocker locker(&g_lock);
    g_pppSocketPath = path;
}

QString WebData::pppSocketPath()
{
    QMutexLocker locker(&g_lock);
    return g_pppSocketPath.isEmpty() ? QStringLiteral("/var/run/pppconfd") : g_pppSocketPath;
}

WebData::WebData()
{
    // Puts the "ppp0" entry at index 0, which is the index m_pppInterfaceNum selects for the PPP
    // query. It has to come before the first sample appends the real interfaces.
    setInterfaceBandwidth("ppp0", 0, 0);
    m_pppInterfaceNum = 0;
    setCurrentBandwidth();
    m_recvMax = kInitialMax;
    m_sendHistory.clear();
    m_recvHistory.clear();
}

void WebData::getInterfacesBandwidth()
{
    const auto interfaces = KernelCounters::upInterfaces();
    if (!interfaces)
        return;
    for (const KernelCounters::Interface &interface : *interfaces)
        setInterfaceBandwidth(interface.name.left(kNameLength).constData(), interface.received, interface.sent);
}

void WebData::setInterfaceBandwidth(const char *name, quint64 inBytes, quint64 outBytes)
{
    // Names are cut to the same length on storing and on lookup; otherwise a longer name would
    // miss its entry and be added again with each sample.
    const QByteArray key = QByteArray(name).left(kNameLength);
    // A zero in either direction suppresses the delta of both directions, while the raw counters
    // are still stored.
    const bool zeroReading = inBytes == 0 || outBytes == 0;
    for (network_interface_stats &entry : m_interfaceStats) {
        if (entry.name == key) {
            addDelta(entry.in, inBytes, zeroReading);
            addDelta(entry.out, outBytes, zeroReading);
            return;
        }
    }
    network_interface_stats entry;
    entry.name = key;
    // On first sight the whole counter is taken as total and as delta. For interfaces present at
    // construction this falls into the priming sample, where no rate is computed.
    entry.in.bytes = entry.in.bsd_bytes = entry.in.bytes_delta = inBytes;
    entry.out.bytes = entry.out.bsd_bytes = entry.out.bytes_delta = outBytes;
    m_interfaceStats.append(entry);
}

void WebData::setCurrentBandwidth()
{
    // The sums are rebuilt from the entries each time. Without the reset, the running totals would
    // be added on top of the previous sample's.
    m_iNet = {};
    m_oNet = {};
    getInterfacesBandwidth();
    if (m_pppInterfaceNum < m_interfaceStats.size())
        queryPppStatus(m_interfaceStats[m_pppInterfaceNum]);
    for (const network_interface_stats &entry : m_interfaceStats) {
        // Linux names its loopback interface "lo".
        if (entry.name == "lo")
            continue;
        m_iNet.bytes_delta += entry.in.bytes_delta;
        m_oNet.bytes_delta += entry.out.bytes_delta;
        m_iNet.bytes += entry.in.bytes;
        m_oNet.bytes += entry.out.bytes;
    }
    if (m_refreshRate != 0) {
        m_sendBytes = ratePerSecond(m_oNet.bytes_delta, m_refreshRate);
        m_recvBytes = ratePerSecond(m_iNet.bytes_delta, m_refreshRate);
    }
    // The priming sample stops here, before its figures can reach the texts or the histories.
    if (m_firstTimeStats) {
        m_firstTimeStats = false;
        return;
    }
    m_sendInfo = getSizeString1(m_sendBytes);
    m_recvInfo = getSizeString1(m_recvBytes);
    m_sendInfo2 = getSizeString2(m_sendBytes);
    m_recvInfo2 = getSizeString2(m_recvBytes);
    // Dropping the oldest value before appending keeps a history at 33 values at most.
    if (m_sendHistory.size() >= kHistorySize)
        m_sendHistory.removeFirst();
    m_sendHistory.append(m_sendBytes);
    if (m_recvHistory.size() >= kHistorySize)
        m_recvHistory.removeFirst();
    m_recvHistory.append(m_recvBytes);
    // The scale follows what the graphs show, so it comes down when a peak leaves them.
    int peak = 0;
    for (const int value : std::as_const(m_sendHistory))
        peak = std::max(peak, value);
    for (const int value : std::as_const(m_recvHistory))
        peak = std::max(peak, value);
    // A peak of 50000 gives a scale of 25000; a peak of 15000 would give 7500, so the floor of
    // 10000 applies.
    m_recvMax = std::max(kInitialMax, long(peak / 2));
}

void WebData::reportPppFailure(const QString &message)
{
    if (m_pppFailureReported)
        return;
    m_pppFailureReported = true;
    ConsoleLog::log(message);
}

// Runs one request and reply over a fresh socket, blocking the caller for as long as the timeouts
// allow. Failures leave the entry unchanged, and after the first one they stay silent until a
// query succeeds.
void WebData::queryPppStatus(network_interface_stats &entry)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        reportPppFailure(QStringLiteral("Could not create socket: ") + errorText());
        return;
    }
    // Closes the descriptor on each of the early returns below.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    // Splits milliseconds into seconds and microseconds: 1000 gives 1 s and 0 µs, and 1500 would
    // give 1 s and 500000 µs.
    const timeval timeout{kPppTimeoutMs / 1000, (kPppTimeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = FileName::encode(pppSocketPath());
    // A path as long as the field is refused too, because the zeroed address must keep a
    // terminating null after the copy.
    if (size_t(path.size()) >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        reportPppFailure(QStringLiteral("Could not connect to pppconfd: ") + errorText());
        return;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        reportPppFailure(QStringLiteral("Could not connect to pppconfd: ") + errorText());
        return;
    }

    PppHeader request;
    request.type = kPppStatusRequest;
    const char *out = reinterpret_cast<const char *>(&request);
    size_t sent = 0;
    while (sent < sizeof request) {
        // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE could end the
        // process.
        const ssize_t n = ::send(fd, out + sent, sizeof request - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reportPppFailure(QStringLiteral("Could not send query to pppdconf: ") + errorText());
            return;
        }
        if (n == 0)
            break;
        sent += size_t(n);
    }

    PppHeader reply;
    if (readFully(fd, reinterpret_cast<char *>(&reply), sizeof reply) != qint64(sizeof reply)) {
        reportPppFailure(QStringLiteral("Could not get response from pppconfd: ") + errorText());
        return;
    }
    // A reply without a body is a valid answer with nothing to add. It also re-arms the log, so a
    // later failure is reported again.
    if (reply.length == 0) {
        m_pppFailureReported = false;
        return;
    }
    if (reply.length != kPppBodyLength) {
        reportPppFailure(QString::asprintf("Message length no good: %d.", int(reply.length)));
        return;
    }
    char body[kPppBodyLength];
    if (readFully(fd, body, sizeof body) != qint64(sizeof body)) {
        reportPppFailure(QStringLiteral("Could not receive message in response from pppconfd: ") + errorText());
        return;
    }
    m_pppFailureReported = false;
    quint32 status = 0;
    quint32 received = 0;
    quint32 sentBytes = 0;
    // The fields are copied out at byte offsets 0, 12 and 24, because the char buffer has no
    // guaranteed alignment for 32-bit reads.
    std::memcpy(&status, body, 4);
    std::memcpy(&received, body + 12, 4);
    std::memcpy(&sentBytes, body + 24, 4);
    if (status == kPppStatusRunning) {
        // Only the totals grow here. The deltas stay as they were, so the PPP counts don't affect
        // the rates.
        entry.in.bytes += received;
        entry.out.bytes += sentBytes;
    }
}

// Gives the number that goes with the unit from getSizeString2, so both must switch at the same
// limits. 2500 becomes "2.5"; exactly 1000000 is still in thousands and becomes "1000.0"; 0 and
// negative values become "0.0".
AttributedText WebData::getSizeString1(long n)
{
    float value = 0;
    QString text;
    if (n > 1000000000) {
        value = float(n) / 1000000000.0f;
    } else if (n > 1000000) {
        value = float(n) / 1000000.0f;
    } else if (n >= 1) {
        value = float(n) / 1000.0f;
    }
    text = n >= 1 ? QString::asprintf("%.1f", double(value)) : QStringLiteral("0.0");
    return AttributedText(text, sizeAttributes(AttributedText::Alignment::Left));
}

AttributedText WebData::getSizeString2(long n)
{
    const char *unit = n > 1000000000 ? "G/s" : n > 1000000 ? "M/s" : "K/s";
    return AttributedText(LanguageSetting::localizedString(QString::fromLatin1(unit)), sizeAttributes(AttributedText::Alignment::Right));
}
