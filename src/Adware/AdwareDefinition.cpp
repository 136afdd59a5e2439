/*
 * Turns the enciphered definition list into typed adware families. Data goes from file bytes
 * through deciphering and unarchiving to a list of dictionary records, and each record is later
 * turned into a definition on its own. A failure at any stage ends in an empty list, so callers
 * have one case to handle.
 */
#include "Adware/AdwareDefinition.h"

#include <QFile>

#include "platform/ConsoleLog.h"
#include "platform/KeyedArchive.h"
#include "platform/OutsideFile.h"
#include "public/EncryptManager.h"

namespace {
// Keeps the order of the text elements and drops the rest: a list of "a", 5, "b" gives "a", "b". A
// lone string is not a list and gives nothing.
QStringList texts(const QVariant &value)
{
    QStringList result;
    if (value.typeId() != QMetaType::QVariantList)
        return result;
    for (const QVariant &element : value.toList()) {
        if (element.typeId() == QMetaType::QString)
            result.append(element.toString());
    }
    return result;
}
} // namespace

AdwareDefinition AdwareDefinition::fromRecord(const QVariantMap &record)
{
    AdwareDefinition definition;
    const QVariant name = record.value(QStringLiteral("name"));
    if (name.typeId() == QMetaType::QString)
        definition.name = name.toString();
    definition.extensions = texts(record.value(QStringLiteral("extensions")));
    definition.app = texts(record.value(QStringLiteral("app")));
    definition.preferences = texts(record.value(QStringLiteral("preferences")));
    definition.launch = texts(record.value(QStringLiteral("launch")));
    definition.path = texts(record.value(QStringLiteral("path")));
    definition.launchContent = texts(record.value(QStringLiteral("launchContent")));
    return definition;
}

QVariantList AdwareDefinition::recordsFromResource(const QByteArray &contents)
{
    const QByteArray archive = EncryptManager::decryptDataForData(contents);
    // An empty result stands for a failed decipher as well as for empty contents, and decoding is
    // not tried then.
    if (archive.isEmpty())
        return {};
    const QVariant root = KeyedArchive::decode(archive);
    if (root.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariant records = root.toMap().value(QStringLiteral("Adware"));
    if (records.typeId() != QMetaType::QVariantList)
        return {};
    QVariantList result;
    for (const QVariant &record : records.toList()) {
        if (record.typeId() == QMetaType::QVariantMap)
            result.append(record);
    }
    return result;
}

QVariantList AdwareDefinition::recordsFromFile(const QString &path)
{
    const OutsideFile::Result file = OutsideFile::read(path);
    if (!file.ok) {
        ConsoleLog::log(QStringLiteral("Adware definitions cannot be read: %1").arg(path));
        return {};
    }
    const QVariantList records = recordsFromResource(file.bytes);
    // Contents that do not decipher and a list without records end in this same log line; only an
    // unreadable file is logged apart.
    if (records.isEmpty())
        ConsoleLog::log(QStringLiteral("Adware definitions hold no record: %1").arg(path));
    return records;
}
