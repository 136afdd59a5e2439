#include "platform/PlistXmlReader.h"

#include <QDateTime>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <algorithm>
#include <limits>
#include <vector>

#include "platform/FileRemover.h"
#include "platform/PlistCodecGuard.h"

namespace {

// Tokens read between two looks at the Stop.
constexpr qint64 kTokensPerStopCheck = 4096;

enum class Leaf { None, Key, String, Integer, Real, True, False, Date, Data };

Leaf leafOf(QStringView tag)
{
    static const struct
    {
        const char *tag;
        Leaf leaf;
    } leaves[] = {{"key", Leaf::Key}, {"string", Leaf::String}, {"integer", Leaf::Integer}, {"real", Leaf::Real}, {"true", Leaf::True},
        {"false", Leaf::False}, {"date", Leaf::Date}, {"data", Leaf::Data}};
    for (const auto &known : leaves) {
        if (tag == QLatin1String(known.tag))
            return known.leaf;
    }
    return Leaf::None;
}

// Decimal or 0x hexadecimal, with an optional sign, as property lists write
// integers; above the signed range an unsigned value.
bool integerOf(const QString &written, QVariant *out)
{
    const QString text = written.trimmed();
    qsizetype at = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+')))
        ++at;
    unsigned base = 10;
    if (text.mid(at, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        at += 2;
    }
    if (at == text.size())
        return false;
    quint64 magnitude = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text.at(at).toLower().unicode();
        const int digit = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0 || magnitude > (std::numeric_limits<quint64>::max() - quint64(digit)) / base)
            return false;
        magnitude = magnitude * base + quint64(digit);
    }
    constexpr quint64 signedMax = quint64(std::numeric_limits<qint64>::max());
    if (negative) {
        if (magnitude > signedMax + 1)
            return false;
        *out = QVariant(qint64(0 - magnitude));
    } else {
        *out = magnitude > signedMax ? QVariant(magnitude) : QVariant(qint64(magnitude));
    }
    return true;
}

bool realOf(const QString &written, QVariant *out)
{
    const QString text = written.trimmed().toLower();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (text == QLatin1String("nan")) {
        *out = QVariant(std::numeric_limits<double>::quiet_NaN());
        return true;
    }
    for (const char *name : {"inf", "+inf", "infinity", "+infinity", "-inf", "-infinity"}) {
        if (text == QLatin1String(name)) {
            *out = QVariant(name[0] == '-' ? -infinity : infinity);
            return true;
        }
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok)
        *out = QVariant(value);
    return ok;
}

bool dataOf(const QString &written, QVariant *out)
{
    QByteArray base64;
    base64.reserve(written.size());
    for (const QChar c : written) {
        if (c.unicode() > 127)
            return false;
        if (!c.isSpace())
            base64.append(char(c.unicode()));
    }
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    *out = QVariant(*decoded);
    return true;
}

// A date the format cannot say reads as an invalid date, which no write
// accepts, so it is never replaced by another.
QVariant dateOf(const QString &written)
{
    QDateTime date = QDateTime::fromString(written.trimmed(), Qt::ISODate);
    if (date.isValid())
        date.setTimeZone(QTimeZone::utc());
    return QVariant(date);
}

// An open array or dictionary.
struct Container
{
    bool dict = false;
    QVariantList list;
    QVariantMap map;
    QString key;
    bool hasKey = false;
    qint64 keys = 0;
};

// Bytes handed to the XML reader at a time: a text of millions of
// characters is met piece by piece, so the Stop is looked at between them.
constexpr qsizetype kChunkBytes = 64 * 1024;

class Builder
{
public:
    Builder()
    {
        // Entities the file declares are refused anyway; this keeps any
        // expansion small until the declaration is seen.
        m_xml.setEntityExpansionLimit(64);
    }

    // Whether run() refused the list for one of the bounds.
    bool overBound() const { return m_overBound; }

    QVariant run(const QByteArray &bytes, QString *why)
    {
        // Each reference starts at an '&'; counting them all, in comments
        // too, bounds what the reader meets.
        if (bytes.count('&') > PlistXmlReader::maximumReferences) {
            refuseOverBound(why, QStringLiteral("more than %1 entity or character references").arg(PlistXmlReader::maximumReferences));
            return {};
        }
        // The file, the reader's copy of a text and the value's: what a list
        // of these bytes may hold at the most.
        const qint64 held = qint64(bytes.size()) * 3;
        if (held > PlistCodecGuard::maximumBytes) {
            refuseOverBound(
                why, QStringLiteral("decoding it could take %1 bytes, more than %2").arg(held).arg(PlistCodecGuard::maximumBytes));
            return {};
        }
        qsizetype fed = 0;
        qint64 tokens = 0;
        for (;;) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::Invalid && m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
                if (fed == bytes.size())
                    break;
                if (FileRemover::stopRequested()) {
                    *why = QStringLiteral("stopped");
                    return {};
                }
                const qsizetype piece = std::min(kChunkBytes, bytes.size() - fed);
                m_xml.addData(bytes.mid(fed, piece));
                fed += piece;
                continue;
            }
            if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
                break;
            if (++tokens % kTokensPerStopCheck == 0 && FileRemover::stopRequested()) {
                *why = QStringLiteral("stopped");
                return {};
            }
            if (!step(token, why))
                return {};
        }
        // Fed piece by piece, the reader cannot tell the end of the bytes
        // from a pause: a list whose value is whole has ended.
        const bool whole = m_root.isValid() && m_open.empty() && m_leaf == Leaf::None && !m_inPlist;
        if (m_xml.hasError() && !(whole && m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)) {
            *why = QStringLiteral("not a well-formed property list (%1, line %2)").arg(m_xml.errorString()).arg(m_xml.lineNumber());
            return {};
        }
        if (!m_root.isValid()) {
            *why = QStringLiteral("it holds no value");
            return {};
        }
        return m_root;
    }

private:
    bool step(QXmlStreamReader::TokenType token, QString *why)
    {
        switch (token) {
        case QXmlStreamReader::DTD:
            if (!m_xml.entityDeclarations().isEmpty())
                return refuse(why, QStringLiteral("it declares entities of its own"));
            return true;
        case QXmlStreamReader::EntityReference:
            return refuse(why, QStringLiteral("a reference to an entity it does not define"));
        case QXmlStreamReader::Characters:
            return characters(why);
        case QXmlStreamReader::StartElement:
            return start(why);
        case QXmlStreamReader::EndElement:
            return end(why);
        default:
            return true; // the document's start and end, comments, processing instructions
        }
    }

    static bool refuse(QString *why, const QString &reason)
    {
        *why = reason;
        return false;
    }

    bool refuseOverBound(QString *why, const QString &reason)
    {
        m_overBound = true;
        return refuse(why, reason);
    }

    bool hold(qint64 bytes, QString *why)
    {
        m_held += bytes;
        if (m_held > PlistCodecGuard::maximumBytes)
            return refuseOverBound(why, QStringLiteral("decoding it could take more than %1 bytes").arg(PlistCodecGuard::maximumBytes));
        return true;
    }

    bool characters(QString *why)
    {
        if (m_leaf != Leaf::None) {
            const QStringView piece = m_xml.text();
            // The value's UTF-16 and a share of the reader's own buffer.
            if (!hold(qint64(piece.size()) * 3, why))
                return false;
            if (m_leaf != Leaf::True && m_leaf != Leaf::False)
                m_text.append(piece);
            return true;
        }
        if (!m_xml.isWhitespace())
            return refuse(why, QStringLiteral("text stands outside any value"));
        return true;
    }

    bool start(QString *why)
    {
        if (m_leaf != Leaf::None)
            return refuse(why, QStringLiteral("an element inside a %1").arg(m_leafTag));
        const QStringView tag = m_xml.name();
        if (tag == QLatin1String("plist")) {
            if (m_inPlist || !m_open.empty() || m_root.isValid())
                return refuse(why, QStringLiteral("a <plist> inside a property list"));
            m_inPlist = true;
            return true;
        }
        if (++m_elements > PlistCodecGuard::maximumNodes)
            return refuseOverBound(why, QStringLiteral("more than %1 elements").arg(PlistCodecGuard::maximumNodes));
        if (!hold(PlistCodecGuard::bytesPerObject, why))
            return false;
        const bool container = tag == QLatin1String("array") || tag == QLatin1String("dict");
        const Leaf leaf = container ? Leaf::None : leafOf(tag);
        if (!container && leaf == Leaf::None)
            return refuse(why, QStringLiteral("an element <%1> no property list has").arg(tag));
        Container *parent = m_open.empty() ? nullptr : &m_open.back();
        const bool wantsKey = parent && parent->dict && !parent->hasKey;
        if (leaf == Leaf::Key) {
            if (!wantsKey)
                return refuse(why, QStringLiteral("a key outside a dictionary or without its value"));
            if (++parent->keys > PlistCodecGuard::maximumKeys)
                return refuseOverBound(why, QStringLiteral("a dictionary of more than %1 keys").arg(PlistCodecGuard::maximumKeys));
        } else if (wantsKey) {
            return refuse(why, QStringLiteral("a value without its key"));
        }
        if (!parent && m_root.isValid())
            return refuse(why, QStringLiteral("more than one value"));
        if (container) {
            if (int(m_open.size()) >= PlistCodecGuard::maximumDepth)
                return refuseOverBound(why, QStringLiteral("nested deeper than %1 levels").arg(PlistCodecGuard::maximumDepth));
            m_open.emplace_back();
            m_open.back().dict = tag == QLatin1String("dict");
            return true;
        }
        m_leaf = leaf;
        m_leafTag = tag.toString();
        m_text.clear();
        return true;
    }

    bool end(QString *why)
    {
        if (m_leaf != Leaf::None) {
            const Leaf leaf = m_leaf;
            m_leaf = Leaf::None;
            QString text;
            text.swap(m_text);
            QVariant value;
            switch (leaf) {
            case Leaf::Key:
                m_open.back().key = text;
                m_open.back().hasKey = true;
                return true;
            case Leaf::String:
                value = QVariant(text);
                break;
            case Leaf::Integer:
                if (!integerOf(text, &value))
                    return refuse(why, QStringLiteral("an integer that is not one"));
                break;
            case Leaf::Real:
                if (!realOf(text, &value))
                    return refuse(why, QStringLiteral("a real number that is not one"));
                break;
            case Leaf::True:
            case Leaf::False:
                value = QVariant(leaf == Leaf::True);
                break;
            case Leaf::Date:
                value = dateOf(text);
                break;
            case Leaf::Data:
                if (!dataOf(text, &value))
                    return refuse(why, QStringLiteral("data that is not base64"));
                break;
            case Leaf::None:
                break;
            }
            place(std::move(value));
            return true;
        }
        if (m_open.empty()) {
            m_inPlist = false; // </plist>
            return true;
        }
        Container done = std::move(m_open.back());
        m_open.pop_back();
        if (done.dict && done.hasKey)
            return refuse(why, QStringLiteral("a key without its value"));
        place(done.dict ? QVariant(std::move(done.map)) : QVariant(std::move(done.list)));
        return true;
    }

    void place(QVariant value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return;
        }
        Container &parent = m_open.back();
        if (parent.dict) {
            parent.map.insert(parent.key, std::move(value));
            parent.hasKey = false;
        } else {
            parent.list.append(std::move(value));
        }
    }

    QXmlStreamReader m_xml;
    std::vector<Container> m_open;
    QVariant m_root;
    bool m_inPlist = false;
    Leaf m_leaf = Leaf::None;
    QString m_leafTag;
    QString m_text;
    qint64 m_elements = 0;
    qint64 m_held = 0;
    bool m_overBound = false;
};

} // namespace

QVariant PlistXmlReader::read(const QByteArray &bytes, QString *why, bool *overBound)
{
    Builder builder;
    QVariant value = builder.run(bytes, why);
    if (overBound)
        *overBound = builder.overBound();
    return value;
}
