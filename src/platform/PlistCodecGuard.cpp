#include "platform/PlistCodecGuard.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "platform/FileRemover.h"
#include "platform/PlistCodec.h"
#include "platform/PlistXmlReader.h"

namespace {

// The binary form: "bplist00", the objects, a table of their offsets and a
// 32-byte trailer that says how wide offsets and references are.
class BinaryList
{
public:
    explicit BinaryList(const QByteArray &bytes)
        : m_data(reinterpret_cast<const unsigned char *>(bytes.constData()))
        , m_size(static_cast<quint64>(bytes.size()))
    { }

    QString readTrailer()
    {
        if (m_size < 8 + 32)
            return QStringLiteral("too short for a binary property list");
        const unsigned char *trailer = m_data + m_size - 32;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_count = number(trailer + 8, 8);
        m_top = number(trailer + 16, 8);
        m_table = number(trailer + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return QStringLiteral("unknown offset or reference width");
        const quint64 end = m_size - 32;
        if (m_count == 0 || m_top >= m_count || m_table < 8 || m_table > end || m_count > (end - m_table) / m_offsetSize)
            return QStringLiteral("object table out of bounds");
        // Every object takes at least its marker byte.
        if (m_count > m_table - 8)
            return QStringLiteral("it declares %1 objects in %2 bytes of objects").arg(m_count).arg(m_table - 8);
        return {};
    }

    quint64 count() const { return m_count; }
    quint64 top() const { return m_top; }

    // Where object `index` starts; 0 when outside the objects.
    quint64 offsetOf(quint64 index) const
    {
        const quint64 offset = number(m_data + m_table + index * m_offsetSize, m_offsetSize);
        return offset >= 8 && offset < m_table ? offset : 0;
    }

    // The marker and element count of the object at `offset`, and where its
    // contents begin. False when the count runs past the objects.
    bool header(quint64 offset, unsigned char *marker, quint64 *length, quint64 *contents) const
    {
        *marker = m_data[offset];
        *length = *marker & 0x0F;
        *contents = offset + 1;
        if (*length != 0x0F)
            return true;
        if (*contents >= m_table || (m_data[*contents] & 0xF0) != 0x10)
            return false;
        const unsigned width = 1u << (m_data[*contents] & 0x0F);
        if (width > 8 || *contents + 1 + width > m_table)
            return false;
        *length = number(m_data + *contents + 1, width);
        *contents += 1 + width;
        return true;
    }

    bool fits(quint64 start, quint64 length, quint64 unit) const { return start <= m_table && length <= (m_table - start) / unit; }

    quint64 reference(quint64 start, quint64 k) const { return number(m_data + start + k * m_refSize, m_refSize); }
    unsigned refSize() const { return m_refSize; }
    const unsigned char *at(quint64 offset) const { return m_data + offset; }

private:
    static quint64 number(const unsigned char *p, unsigned width)
    {
        quint64 value = 0;
        for (unsigned i = 0; i < width; ++i)
            value = (value << 8) | p[i];
        return value;
    }

    const unsigned char *m_data;
    quint64 m_size;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_top = 0;
    quint64 m_table = 0;
};

// What a decoded object and everything below it hold, a shared object
// counted once per reference; both saturate just past their limit, so they
// fit in 32 bits.
struct Weight
{
    qint32 nodes = 0;
    qint32 bytes = 0;

    static Weight of(qint64 nodes, qint64 bytes)
    {
        return Weight{
            qint32(std::min(nodes, PlistCodecGuard::maximumNodes + 1)), qint32(std::min(bytes, PlistCodecGuard::maximumBytes + 1))};
    }

    Weight plus(const Weight &other) const { return of(qint64(nodes) + other.nodes, qint64(bytes) + other.bytes); }

    QString refusal() const
    {
        if (nodes > PlistCodecGuard::maximumNodes)
            return QStringLiteral("more than %1 objects once shared ones are counted for every use").arg(PlistCodecGuard::maximumNodes);
        if (bytes > PlistCodecGuard::maximumBytes)
            return QStringLiteral("more than %1 bytes once shared objects are counted for every use").arg(PlistCodecGuard::maximumBytes);
        return {};
    }
};

// Objects looked at between two looks at the Stop.
constexpr qint64 kStepsPerStopCheck = 4096;

bool holdsNul(const unsigned char *text, quint64 length, unsigned unit)
{
    for (quint64 i = 0; i < length; ++i) {
        if (std::all_of(text + i * unit, text + (i + 1) * unit, [](unsigned char c) { return c == 0; }))
            return true;
    }
    return false;
}

} // namespace

QString PlistCodecGuard::refusal(const QByteArray &bytes)
{
    return PlistCodec::isBinary(bytes) ? binaryRefusal(bytes) : xmlRefusal(bytes);
}

QString PlistCodecGuard::binaryRefusal(const QByteArray &bytes)
{
    BinaryList list(bytes);
    const QString trailer = list.readTrailer();
    if (!trailer.isEmpty())
        return trailer;
    // What is known of each object visited so far, and of no other: the
    // memory follows what the list holds, never the count its trailer
    // declares. Each object visited is a node of the decoded tree, so there
    // are at most maximumNodes of them.
    enum State : unsigned char { Open, Done };
    struct Seen
    {
        State state = Open;
        qint16 height = 0;
        Weight weight{};
    };
    QHash<quint64, Seen> seen;
    struct Frame
    {
        quint64 index;
        quint64 refs; // where the references begin
        quint64 total; // references to visit
        quint64 next = 0;
        int childHeight = 0;
        Weight children{};
    };
    std::vector<Frame> stack;

    // Looks at one object; containers are pushed, leaves are done at once.
    const auto visit = [&](quint64 index, QString *why) {
        const quint64 offset = list.offsetOf(index);
        if (offset == 0) {
            *why = QStringLiteral("object %1 lies outside the objects").arg(index);
            return false;
        }
        unsigned char marker = 0;
        quint64 length = 0;
        quint64 contents = 0;
        if (!list.header(offset, &marker, &length, &contents)) {
            *why = QStringLiteral("object %1 runs past the objects").arg(index);
            return false;
        }
        const unsigned kind = marker >> 4;
        if (kind == 0xA || kind == 0xC || kind == 0xD) {
            const quint64 refs = kind == 0xD ? length * 2 : length;
            if ((kind == 0xD && length > (quint64(1) << 62)) || !list.fits(contents, refs, list.refSize())) {
                *why = QStringLiteral("object %1 runs past the objects").arg(index);
                return false;
            }
            if (int(stack.size()) >= maximumDepth) {
                *why = QStringLiteral("nested deeper than %1 levels").arg(maximumDepth);
                return false;
            }
            seen.insert(index, Seen{});
            stack.push_back(Frame{index, contents, refs});
            return true;
        }
        qint64 held = 0;
        if (kind == 0x4) {
            if (!list.fits(contents, length, 1)) {
                *why = QStringLiteral("object %1 runs past the objects").arg(index);
                return false;
            }
            held = qint64(length) * 2; // libplist's copy and the QByteArray
        } else if (kind == 0x5 || kind == 0x6) {
            const unsigned unit = kind == 0x5 ? 1 : 2;
            if (!list.fits(contents, length, unit)) {
                *why = QStringLiteral("object %1 runs past the objects").arg(index);
                return false;
            }
            if (holdsNul(list.at(contents), length, unit)) {
                *why = QStringLiteral("a text holds a NUL character");
                return false;
            }
            // libplist's UTF-8 copy (up to 3 bytes a UTF-16 unit) and the QString.
            held = qint64(length) * (kind == 0x5 ? 3 : 5);
        }
        seen.insert(index, Seen{Done, 0, Weight::of(1, bytesPerObject + held)});
        return true;
    };

    QString why;
    if (!visit(list.top(), &why))
        return why;
    qint64 steps = 0;
    while (!stack.empty()) {
        if (++steps % kStepsPerStopCheck == 0 && FileRemover::stopRequested())
            return QStringLiteral("stopped");
        Frame &frame = stack.back();
        if (frame.next == frame.total) {
            const Frame done = frame;
            stack.pop_back();
            Seen &finished = seen[done.index];
            finished = Seen{Done, qint16(done.childHeight + 1), done.children.plus(Weight::of(1, bytesPerObject))};
            if (!stack.empty()) {
                stack.back().childHeight = std::max(stack.back().childHeight, int(finished.height));
                stack.back().children = stack.back().children.plus(finished.weight);
            }
            const QString tooMuch = finished.weight.refusal();
            if (!tooMuch.isEmpty())
                return tooMuch;
            continue;
        }
        const quint64 child = list.reference(frame.refs, frame.next++);
        if (child >= list.count())
            return QStringLiteral("a reference to object %1 of %2").arg(child).arg(list.count());
        const auto known = seen.constFind(child);
        if (known != seen.cend() && known->state == Open)
            return QStringLiteral("object %1 contains itself").arg(child);
        if (known != seen.cend()) {
            if (int(stack.size()) + known->height > maximumDepth)
                return QStringLiteral("nested deeper than %1 levels").arg(maximumDepth);
            frame.childHeight = std::max(frame.childHeight, int(known->height));
            frame.children = frame.children.plus(known->weight);
            const QString tooMuch = frame.children.refusal();
            if (!tooMuch.isEmpty())
                return tooMuch;
            continue;
        }
        if (seen.size() >= maximumNodes)
            return QStringLiteral("more than %1 objects").arg(maximumNodes);
        const size_t depthBefore = stack.size();
        if (!visit(child, &why))
            return why;
        // A leaf counts towards its parent at once.
        if (stack.size() == depthBefore) {
            stack.back().children = stack.back().children.plus(seen.value(child).weight);
            const QString tooMuch = stack.back().children.refusal();
            if (!tooMuch.isEmpty())
                return tooMuch;
        }
    }
    return {};
}

QString PlistCodecGuard::xmlRefusal(const QByteArray &bytes)
{
    QString why;
    PlistXmlReader::read(bytes, &why);
    return why;
}
