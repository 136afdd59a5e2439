#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// What a second start of Moravel hands to the running one: a verb from a fixed
// list and absolute paths. The service verbs name the Finder services; "open"
// only brings the running instance forward. On the wire it is one line of JSON.
class InstanceMessage
{
public:
    static const QString openVerb; // "open": no paths
    static const QString shredderVerb; // "addFileFromFinder"
    static const QString largeAndOldVerb; // "AddDirForOld"
    static const QString duplicatesVerb; // "AddDirForDuplicate"
    static const QString uninstallerVerb; // "UninstallAppWithService"
    static QStringList verbs();

    // The largest message accepted, newline included.
    static constexpr qsizetype maximumSize = 1024 * 1024;

    InstanceMessage() = default;
    InstanceMessage(const QString &verb, const QStringList &paths);

    QString verb() const { return m_verb; }
    QStringList paths() const { return m_paths; }
    // A known verb with paths as that verb needs them: "open" none, a service
    // at least one, each absolute and without NUL.
    bool isValid() const;

    // One line of JSON ending in a newline.
    QByteArray encode() const;
    // The message of one line (the newline may be missing); nothing unless it
    // is well formed and valid. Paths come back in clean form.
    static std::optional<InstanceMessage> decode(const QByteArray &line);

    // The message of a command line (without the program): "--service=<verb>"
    // and the paths after it, made absolute against workingDirectory; without
    // a service or without paths, "open".
    static InstanceMessage fromArguments(const QStringList &arguments, const QString &workingDirectory);

    bool operator==(const InstanceMessage &) const = default;

private:
    QString m_verb;
    QStringList m_paths;
};
