/*
 * Builds the message one start of the program sends to another, from a command line or from
 * received bytes, and turns it into one line of JSON. The verb that fromArguments takes from the
 * command line is stored unchecked; isValid holds the rules for verbs and paths, and decode
 * applies them, so a message that decode returns is valid.
 */
#include "shell/InstanceMessage.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const QString InstanceMessage::openVerb = QStringLiteral("open");
const QString InstanceMessage::shredderVerb = QStringLiteral("addFileFromFinder");
const QString InstanceMessage::largeAndOldVerb = QStringLiteral("AddDirForOld");
const QString InstanceMessage::duplicatesVerb = QStringLiteral("AddDirForDuplicate");
const QString InstanceMessage::uninstallerVerb = QStringLiteral("UninstallAppWithService");

namespace {

const QString verbField = QStringLiteral("verb");
const QString pathsField = QStringLiteral("paths");
const QString serviceOption = QStringLiteral("--service=");

// Absolute, without NUL, and without ".." once cleaned: cleaning keeps a
// leading ".." ("/../etc" stays as it is), which would name the item by a
// way up rather than by where it is.
bool isAcceptablePath(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) && !path.contains(QChar(0))
        && !QDir::cleanPath(path).split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

} // namespace

QStringList InstanceMessage::verbs()
{
    return {openVerb, shredderVerb, largeAndOldVerb, duplicatesVerb, uninstallerVerb};
}

InstanceMessage::InstanceMessage(const QString &verb, const QStringList &paths)
    : m_verb(verb)
    , m_paths(paths)
{ }

bool InstanceMessage::isValid() const
{
    if (!verbs().contains(m_verb))
        return false;
    // "open" must come without paths and each other verb with at least one: "open" with "/a"
    // fails, and so does "AddDirForOld" with an empty list.
    if (m_verb == openVerb ? !m_paths.isEmpty() : m_paths.isEmpty())
        return false;
    return std::all_of(m_paths.cbegin(), m_paths.cend(), isAcceptablePath);
}

QByteArray InstanceMessage::encode() const
{
    QJsonObject object;
    object.insert(verbField, m_verb);
    object.insert(pathsField, QJsonArray::fromStringList(m_paths));
    // The compact form has no line breaks, and JSON escapes a newline inside a path, so the one
    // added here is the only one and marks the end of the message.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<InstanceMessage> InstanceMessage::decode(const QByteArray &line)
{
    if (line.size() > maximumSize)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // With exactly two fields, both of the right type, a missing, misspelt or additional field
    // rejects the message.
    if (object.size() != 2 || !object.value(verbField).isString() || !object.value(pathsField).isArray())
        return std::nullopt;
    QStringList paths;
    for (const QJsonValue &value : object.value(pathsField).toArray()) {
        // One bad path drops the whole message. "/a/../b" passes and is stored as "/b".
        if (!value.isString() || !isAcceptablePath(value.toString()))
            return std::nullopt;
        paths.append(QDir::cleanPath(value.toString()));
    }
    InstanceMessage message(object.value(verbField).toString(), paths);
    if (!message.isValid())
        return std::nullopt;
    return message;
}

InstanceMessage InstanceMessage::fromArguments(const QStringList &arguments, const QString &workingDirectory)
{
    QString verb;
    QStringList paths;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        // After the first "--" a leading dash no longer marks an option: "-- -x" started in
        // "/home/u" gives the path "/home/u/-x".
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument.startsWith(serviceOption)) {
            verb = argument.mid(serviceOption.size());
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-'))) {
            // An option of the toolkit's own; not a path.
        } else if (!argument.isEmpty()) {
            // An absolute argument ignores the working directory; "../b" from "/home/a" becomes
            // "/home/b". An empty argument was skipped above, as it would name the working
            // directory itself.
            paths.append(QDir::cleanPath(QDir(workingDirectory).absoluteFilePath(argument)));
        }
    }
    // A service started without paths (from a launcher) just opens Moravel.
    if (verb.isEmpty() || verb == openVerb || paths.isEmpty())
        return InstanceMessage(openVerb, {});
    return InstanceMessage(verb, paths);
}
