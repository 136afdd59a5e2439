/*
 * Loads the ".strings" tables of a language folder, merges them into one bundle and answers
 * look-ups by key. forLanguage is the entry: it checks the code, then consults a cache that a
 * mutex guards, and calls load on a miss. load runs each file through StringsParser, a one-pass
 * reader that keeps what it read before a fault. A bundle is handed out as shared and const.
 */
#include "public/LanguageBundle.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"

namespace {

// Guards the cache below. Null results are stored too, so a language once found absent stays
// absent until the process ends.
QMutex cacheLock;
QHash<QString, std::shared_ptr<const LanguageBundle>> cache;

// Reads entries of the form "key" = "value"; with comments between any two tokens. The helpers
// that return bool set m_fault before answering false, and fail turns it into the message. One
// parser serves one text, since the position is never reset.
class StringsParser
{
public:
    explicit StringsParser(const QString &text)
        : m_text(text)
    { }

    LanguageBundle::Table parse(QString *error)
    {
        LanguageBundle::Table table;
        while (true) {
            if (!skipSpaceAndComments())
                return fail(table, error);
            if (atEnd())
                return table;
            QString key;
            QString value;
            if (!quoted(&key) || !skipSpaceAndComments() || !expect(QLatin1Char('=')) || !skipSpaceAndComments() || !quoted(&value)
                || !skipSpaceAndComments() || !expect(QLatin1Char(';')))
                return fail(table, error);
            // Within one file a repeated key takes the later text, unlike across files, where load
            // keeps the first.
            table.insert(key, value);
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Past the end this gives a null character, so looking one ahead needs no check of its own.
    QChar peek(qsizetype ahead = 0) const { return m_pos + ahead < m_text.size() ? m_text.at(m_pos + ahead) : QChar(); }

    LanguageBundle::Table fail(const LanguageBundle::Table &table, QString *error) const
    {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(m_line).arg(m_fault);
        return table;
    }

    // Needs a character at m_pos, so callers rule out the end first. Passing each newline through
    // here keeps m_line right.
    void advance()
    {
        if (m_text.at(m_pos) == QLatin1Char('\n'))
            ++m_line;
        ++m_pos;
    }

    bool skipSpaceAndComments()
    {
        while (!atEnd()) {
            // A byte order mark is not white space to isSpace, so it is tested separately.
            if (peek().isSpace() || peek() == QChar(0xFEFF)) {
                advance();
            } else if (peek() == QLatin1Char('/') && peek(1) == QLatin1Char('/')) {
                while (!atEnd() && peek() != QLatin1Char('\n'))
                    advance();
            } else if (peek() == QLatin1Char('/') && peek(1) == QLatin1Char('*')) {
                advance();
                advance();
                while (!atEnd() && !(peek() == QLatin1Char('*') && peek(1) == QLatin1Char('/')))
                    advance();
                if (atEnd()) {
                    m_fault = QStringLiteral("unterminated comment");
                    return false;
                }
                advance();
                advance();
            } else {
                return true;
            }
        }
        return true;
    }

    bool expect(QChar c)
    {
        if (atEnd() || peek() != c) {
            m_fault = QStringLiteral("expected '%1'").arg(c);
            return false;
        }
        advance();
        return true;
    }

    // Appends the unescaped text to out. After a failure out may hold a part of it, which parse
    // discards.
    bool quoted(QString *out)
    {
        if (!expect(QLatin1Char('"')))
            return false;
        while (!atEnd() && peek() != QLatin1Char('"')) {
            if (peek() != QLatin1Char('\\')) {
                out->append(peek());
                advance();
                continue;
            }
            advance();
            if (atEnd())
                break;
            const QChar c = peek();
            advance();
            switch (c.unicode()) {
            case 'n':
                out->append(QLatin1Char('\n'));
                break;
            case 't':
                out->append(QLatin1Char('\t'));
                break;
            case 'r':
                out->append(QLatin1Char('\r'));
                break;
            case 'U':
            case 'u': {
                bool ok = false;
                // Four hex digits make one UTF-16 unit: 00e9 gives "é", and a character beyond 16
                // bits takes two escapes in a row. The length test rejects digits cut short by the
                // end of the text.
                const uint code = m_text.mid(m_pos, 4).toUInt(&ok, 16);
                if (!ok || m_pos + 4 > m_text.size()) {
                    m_fault = QStringLiteral("bad \\U escape");
                    return false;
                }
                m_pos += 4;
                out->append(QChar(char16_t(code)));
                break;
            }
            // A quote or backslash after a backslash lands here and stands for itself, as does any
            // other letter without a case.
            default:
                out->append(c);
                break;
            }
        }
        if (atEnd()) {
            m_fault = QStringLiteral("unterminated string");
            return false;
        }
        advance();
        return true;
    }

    // Only a reference, so the text must outlive the parser; parseStrings uses it within one
    // expression.
    const QString &m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    QString m_fault;
};

} // namespace

LanguageBundle::LanguageBundle(const QString &code, const Table &table)
    : m_code(code)
    , m_table(table)
{ }

QString LanguageBundle::resourceRoot()
{
    return AppPaths::resourcePath(QStringLiteral("lang"));
}

QStringList LanguageBundle::availableLanguages()
{
    QStringList codes;
    const QDir root(resourceRoot());
    for (const QString &code : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // A folder without any string table is not offered, which matches load answering null for
        // it.
        if (!QDir(root.filePath(code)).entryList({QStringLiteral("*.strings")}, QDir::Files).isEmpty())
            codes.append(code);
    }
    return codes;
}

LanguageBundle::Table LanguageBundle::parseStrings(const QString &text, QString *error)
{
    return StringsParser(text).parse(error);
}

std::shared_ptr<const LanguageBundle> LanguageBundle::forLanguage(const QString &code)
{
    // The code becomes a folder name under the resource root, so separators and a leading dot, as
    // in "..", are refused.
    if (code.isEmpty() || code.contains(QLatin1Char('/')) || code.startsWith(QLatin1Char('.')))
        return nullptr;
    // Held while loading as well, so two threads asking for the same new language read its files
    // once.
    QMutexLocker locker(&cacheLock);
    auto found = cache.constFind(code);
    if (found != cache.constEnd())
        return found.value();
    std::shared_ptr<const LanguageBundle> bundle = load(code);
    cache.insert(code, bundle);
    return bundle;
}

std::shared_ptr<const LanguageBundle> LanguageBundle::load(const QString &code)
{
    const QDir folder(resourceRoot() + QLatin1Char('/') + code);
    // Sorting by name fixes which file comes first, and so which text wins when two files
    // disagree.
    const QStringList files = folder.entryList({QStringLiteral("*.strings")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return nullptr;
    Table merged;
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            ConsoleLog::log(QStringLiteral("cannot read string table %1").arg(file.fileName()));
            continue;
        }
        QString error;
        // A table with a fault still contributes the entries before it.
        const Table table = parseStrings(QString::fromUtf8(file.readAll()), &error);
        if (!error.isEmpty())
            ConsoleLog::log(QStringLiteral("string table %1, %2").arg(file.fileName(), error));
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            auto existing = merged.constFind(it.key());
            if (existing == merged.constEnd())
                merged.insert(it.key(), it.value());
            else if (existing.value() != it.value())
                ConsoleLog::log(
                    QStringLiteral("string table %1 gives \"%2\" a second text; the first is kept").arg(file.fileName(), it.key()));
        }
    }
    return std::make_shared<const LanguageBundle>(code, merged);
}

QString LanguageBundle::localizedStringForKey(const QString &key) const
{
    const QString text = m_table.value(key);
    // An empty text counts as missing, so the key itself is shown.
    return text.isEmpty() ? key : text;
}
