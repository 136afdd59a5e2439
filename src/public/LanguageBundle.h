#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

// The interface texts of one language: every string table of that language
// merged into one lookup, keyed by the English text. Screens never use it
// directly; they call LanguageSetting::localizedString("English text").
//
// Adding the texts of an area: create resources/lang/<code>/<area>.strings
// for "ja" and "zh-Hans" (and for "en" only when a key's English text differs
// from the key, as "lag" does). cmake/parts/lang.cmake picks every such file
// up on the next build, and all files of a language are merged when it is
// first used. The syntax (UTF-8; \" \\ \n \t \r and \Uxxxx escapes; // and
// /* */ comments):
//
//     /* Language chooser. */
//     "Choose Language" = "言語を選択";
//     "%@ junk files can be cleaned" = "%@ のジャンクファイルを削除できます";
//
// Keep each key in one area file; words that many screens share ("OK",
// "Cancel", "YES", "NO") live in common.strings. A translation keeps the
// placeholders of its key (a test checks every shipped table). When two files
// of a language give one key different texts, the file whose name sorts first
// wins and the console log says so.
class LanguageBundle
{
public:
    using Table = QHash<QString, QString>;

    LanguageBundle(const QString &code, const Table &table);

    // The merged tables of a language, loaded once and kept; nullptr when no
    // table of that language exists (also remembered).
    static std::shared_ptr<const LanguageBundle> forLanguage(const QString &code);
    // The language codes that have at least one table.
    static QStringList availableLanguages();
    // The folder of the tables inside the resources.
    static QString resourceRoot();

    // Parses one .strings text. On a syntax fault, *error (when given) gets
    // "line N: what" and the entries before the fault are returned.
    static Table parseStrings(const QString &text, QString *error = nullptr);

    QString code() const { return m_code; }
    // The translation of the English key; the key itself when the table lacks
    // it or holds an empty text for it.
    QString localizedStringForKey(const QString &key) const;
    bool contains(const QString &key) const { return m_table.contains(key); }
    const Table &table() const { return m_table; }

private:
    static std::shared_ptr<const LanguageBundle> load(const QString &code);

    QString m_code;
    Table m_table;
};
