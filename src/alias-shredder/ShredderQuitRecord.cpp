/*
 * Stores the shredded items as a JSON object in the data folder and reads them back once. write
 * and take share the path and the key names, so a key changed in one must change in the other.
 */
#include "alias-shredder/ShredderQuitRecord.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/OutsideFile.h"

namespace {

// Far more than the names of the items a person chooses.
constexpr qint64 kMaximumSize = qint64(4) * 1024 * 1024;

} // namespace

QString ShredderQuitRecord::path()
{
    return AppPaths::dataPath() + QStringLiteral("/shredded-before-quit");
}

bool ShredderQuitRecord::write(const QList<Item> &items)
{
    QJsonArray list;
    // JSON numbers are doubles, so files is exact up to 2^53.
    for (const Item &item : items)
        list.append(QJsonObject{
            {QStringLiteral("path"), item.path}, {QStringLiteral("whole"), item.whole}, {QStringLiteral("files"), double(item.files)}});
    // QSaveFile replaces the old record only at commit, so a failed write leaves the earlier one
    // in place.
    QSaveFile file(path());
    if (file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(QJsonObject{{QStringLiteral("shredded"), list}}).toJson()) >= 0
        && file.commit())
        return true;
    ConsoleLog::log(QStringLiteral("cannot write down what the cut-short shred destroyed in %1").arg(path()));
    return false;
}

std::optional<QList<ShredderQuitRecord::Item>> ShredderQuitRecord::take()
{
    const OutsideFile::Result file = OutsideFile::read(path(), kMaximumSize, OutsideFile::NoLinks);
    if (file.missing)
        return std::nullopt;
    // Removed before it is judged, so a malformed record is not met again at the next start.
    QFile::remove(path());
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes);
    if (!file.ok || !document.isObject() || !document.object().value(QStringLiteral("shredded")).isArray())
        return std::nullopt;
    QList<Item> items;
    for (const QJsonValue &value : document.object().value(QStringLiteral("shredded")).toArray()) {
        // An entry without whole reads as true, without files as 0; one without a path is skipped.
        const QJsonObject entry = value.toObject();
        const QString shown = entry.value(QStringLiteral("path")).toString();
        if (!shown.isEmpty())
            items.append(
                Item{shown, entry.value(QStringLiteral("whole")).toBool(true), qint64(entry.value(QStringLiteral("files")).toDouble())});
    }
    return items;
}
