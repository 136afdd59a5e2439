#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

// The interface texts of one language: every string table of that language
// merged into one lookup, keyed by the English text.
//
// Tables live in resources/lang/<code>/<area>.strings (codes "en", "ja",
// "zh-Hans"), one file per area and language, in the .strings syntax:
//
//     /* A comment. */
//     "Choose Language" = "言語を選択";
//     "%@ junk files can be cleaned" = "%@ のジャンクファイルを削除できます";
//
// UTF-8; \" \\ \n \t \r and \Uxxxx escapes; // and /* */ comments. To add the
// texts of an area, create resources/lang/<code>/<area>.strings for each
// language: cmake/parts/lang.cmake picks every such file up (re-run cmake),
// and all files of a language are merged when it is first used. Keep each key
// in one area; words that many screens share ("OK", "Cancel", "YES", "NO")
// live in common.strings. When two files of a language give a key different texts, the
// file whose name sorts first wins and the console log says so. English
// tables only need keys whose text differs from the key (such as "lag").
class LanguageBundle
{
public:
    using Table = QHash<QString, QString>;

    LanguageBundle(const QString &code, const Table &table);

    // The merged tables of a language, loaded once and kept; nullptr when no
    // table of that language exists.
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
