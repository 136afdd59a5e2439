#include "platform/PlistXmlReader.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringDecoder>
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
constexpr qsizetype kLargestChunkBytes = 4 * 1024 * 1024;

// Follows the markup of the text before the XML reader is given it, piece
// by piece, and refuses what would hold the reader inside one token: Qt's
// reader compares every attribute of a tag with every earlier one (145,000
// attributes took minutes), and applies a document type's attribute
// defaults the same way. A list needs `version` on <plist> and no document
// type or namespaces of its own. Comments, CDATA, processing instructions
// and quoted values are skipped as the reader skips them, so nothing in
// them counts.
class MarkupScan
{
public:
    // Empty while the text so far may be read, else why not.
    QString scan(QStringView piece)
    {
        for (const QChar qc : piece) {
            const char16_t c = qc.unicode();
            if (c == u'&' && ++m_references > PlistXmlReader::maximumReferences) {
                m_overBound = true;
                return QStringLiteral("more than %1 entity or character references").arg(PlistXmlReader::maximumReferences);
            }
            const QString why = step(c);
            if (!why.isEmpty())
                return why;
        }
        return {};
    }

    // Whether the refusal was for a bound.
    bool overBound() const { return m_overBound; }

private:
    enum class At { Text, Open, Bang, BangDash, Comment, CData, Instruction, Declaration, StartTag, EndTag };

    QString step(char16_t c)
    {
        switch (m_at) {
        case At::Text:
            if (c == u'<')
                m_at = At::Open;
            return {};
        case At::Open:
            if (c == u'!')
                return enter(At::Bang);
            if (c == u'?')
                return enter(At::Instruction);
            if (c == u'/')
                return enter(At::EndTag);
            m_attributes = 0;
            m_at = At::StartTag;
            return step(c);
        case At::Bang:
            if (c == u'-')
                return enter(At::BangDash);
            if (c == u'[')
                return enter(At::CData);
            m_at = At::Declaration;
            return step(c);
        case At::BangDash:
            if (c == u'-')
                return enter(At::Comment);
            m_at = At::Declaration;
            return step(c);
        case At::Comment:
            return ends(c, u'-', 2);
        case At::CData:
            return ends(c, u']', 2);
        case At::Instruction:
            return ends(c, u'?', 1);
        case At::Declaration:
            if (quoted(c))
                return {};
            if (c == u'[')
                return QStringLiteral("it declares a document type of its own");
            if (c == u'>')
                m_at = At::Text;
            return {};
        case At::StartTag:
            if (quoted(c))
                return {};
            // Qt's reader looks a prefix up through every namespace
            // declared around the tag; a list has no namespaces.
            if (c == u':')
                return QStringLiteral("a name with a namespace prefix");
            if (c == u'=' && ++m_attributes > kMostAttributes) {
                m_overBound = true;
                return QStringLiteral("a tag of more than %1 attributes").arg(kMostAttributes);
            }
            if (c == u'>')
                m_at = At::Text;
            return {};
        case At::EndTag:
            if (c == u'>')
                m_at = At::Text;
            return {};
        }
        return {};
    }

    QString enter(At at)
    {
        m_at = at;
        m_run = 0;
        m_quote = 0;
        return {};
    }

    // A comment, CDATA or instruction ends at `closing` given `count` times
    // and a '>'.
    QString ends(char16_t c, char16_t closing, int count)
    {
        if (c == u'>' && m_run >= count)
            m_at = At::Text;
        m_run = c == closing ? m_run + 1 : 0;
        return {};
    }

    // Whether `c` is inside a quoted value or opens or closes one.
    bool quoted(char16_t c)
    {
        if (m_quote != 0) {
            if (c == m_quote)
                m_quote = 0;
            return true;
        }
        if (c == u'"' || c == u'\'') {
            m_quote = c;
            return true;
        }
        return false;
    }

    static constexpr int kMostAttributes = 8;
    At m_at = At::Text;
    int m_run = 0;
    char16_t m_quote = 0;
    int m_attributes = 0;
    qint64 m_references = 0;
    bool m_overBound = false;
};

// The decoder the reader itself would pick: by a byte-order mark or the
// shape of the first '<', else by the encoding the declaration names, else
// UTF-8. The reader is then given the decoded text, so the markup scanned
// is the markup read whatever the encoding.
QStringDecoder decoderFor(const QByteArray &bytes)
{
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes, u'<'))
        return QStringDecoder(*marked);
    static const QRegularExpression declared(QStringLiteral("^<\\?xml\\s[^>]*?encoding\\s*=\\s*[\"']([A-Za-z][A-Za-z0-9._-]*)[\"']"));
    const QRegularExpressionMatch match = declared.match(QString::fromLatin1(bytes.left(256)));
    if (!match.hasMatch())
        return QStringDecoder(QStringDecoder::Utf8);
    return QStringDecoder(match.captured(1).toLatin1().constData());
}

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
        // The file, the reader's copy of a text and the value's: what a list
        // of these bytes may hold at the most.
        const qint64 held = qint64(bytes.size()) * 3;
        if (held > PlistCodecGuard::maximumBytes) {
            refuseOverBound(
                why, QStringLiteral("decoding it could take %1 bytes, more than %2").arg(held).arg(PlistCodecGuard::maximumBytes));
            return {};
        }
        // Each reference starts at an '&'; counting the bytes first refuses
        // a list of millions at once (the markup scan counts them in any
        // encoding, but only as the reader goes).
        if (bytes.count('&') > PlistXmlReader::maximumReferences) {
            refuseOverBound(why, QStringLiteral("more than %1 entity or character references").arg(PlistXmlReader::maximumReferences));
            return {};
        }
        m_decoder = decoderFor(bytes);
        if (!m_decoder.isValid()) {
            *why = QStringLiteral("not a well-formed property list (its encoding is unsupported)");
            return {};
        }
        qint64 tokens = 0;
        for (;;) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::Invalid && m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
                if (m_fed == bytes.size())
                    break;
                if (FileRemover::stopRequested()) {
                    *why = QStringLiteral("stopped");
                    return {};
                }
                // The reader scans an unfinished comment, CDATA section or
                // instruction again from its start at every piece: while no
                // token comes, each piece is twice the last, so the scans
                // add up to twice its length.
                m_piece = tokens == m_tokensAtFeed ? std::min(m_piece * 2, kLargestChunkBytes) : kChunkBytes;
                m_tokensAtFeed = tokens;
                if (!feed(bytes, why))
                    return {};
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
    // Hands the reader the next piece of the text, decoded, once the markup
    // scan has followed it.
    bool feed(const QByteArray &bytes, QString *why)
    {
        const qsizetype piece = std::min(m_piece, bytes.size() - m_fed);
        QString text = m_pending + m_decoder(QByteArrayView(bytes).sliced(m_fed, piece));
        m_fed += piece;
        m_pending.clear();
        if (m_decoder.hasError())
            return refuse(why, QStringLiteral("not a well-formed property list (incorrectly encoded content)"));
        // A pair of surrogates is handed over whole.
        if (m_fed < bytes.size() && !text.isEmpty() && text.back().isHighSurrogate()) {
            m_pending = text.back();
            text.chop(1);
        }
        const QString refused = m_markup.scan(text);
        if (!refused.isEmpty()) {
            m_overBound = m_markup.overBound();
            return refuse(why, refused);
        }
        m_xml.addData(text);
        return true;
    }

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
    QStringDecoder m_decoder;
    MarkupScan m_markup;
    QString m_pending;
    qsizetype m_fed = 0;
    qsizetype m_piece = kChunkBytes;
    qint64 m_tokensAtFeed = -1;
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
