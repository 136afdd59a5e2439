/*
 * Reads the list under one key of a property list file, and takes given entries out of it. A
 * removal reads the file afresh, matches entries by value in memory and writes once at the end, so
 * the positions it reports are those of entries gone from the written file.
 */
#include "browser/SafariPlistList.h"

#include "platform/ConsoleLog.h"
#include "platform/FileRemover.h"
#include "platform/FileRewrite.h"
#include "platform/OutsideFile.h"
#include "platform/PlistCodec.h"

QVariantList SafariPlistList::entries(const QString &path, const QString &key)
{
    const OutsideFile::Result file = OutsideFile::read(path);
    if (!file.ok)
        return {}; // absent, or refused and logged
    const QVariant list = PlistCodec::fromData(file.bytes).toMap().value(key);
    // A damaged file, or one of a layout not known, lists nothing and says so
    // (a read the Stop ended has said so already).
    if (list.typeId() != QMetaType::QVariantList) {
        if (!FileRemover::stopRequested())
            ConsoleLog::log(QStringLiteral("%1 holds no list under %2; nothing listed").arg(path, key));
        return {};
    }
    return list.toList();
}

QString SafariPlistList::readFailure(const OutsideFile::Result &file)
{
    if (file.missing)
        return QStringLiteral("it is gone");
    return QStringLiteral("it could not be read: %1").arg(file.why);
}

QList<qsizetype> SafariPlistList::removeEntries(const QString &path, const QString &key, const QVariantList &removed, QString *why)
{
    if (why)
        why->clear();
    // Filled by the read and handed to replaceList, which ties the write to the file these bytes
    // came from.
    ScannedIdentity read;
    const OutsideFile::Result file = FileRewrite::read(path, &read);
    if (!file.ok) {
        ConsoleLog::log(QStringLiteral("%1 cannot be read; nothing removed").arg(path));
        if (why)
            *why = readFailure(file);
        return {};
    }
    const QByteArray &bytes = file.bytes;
    QVariantMap root = PlistCodec::fromData(bytes).toMap();
    if (root.value(key).typeId() != QMetaType::QVariantList) {
        ConsoleLog::log(QStringLiteral("%1 holds no list under %2; nothing removed").arg(path, key));
        if (why)
            *why = QStringLiteral("it is damaged");
        return {};
    }
    QVariantList current = root.value(key).toList();
    QList<qsizetype> taken;
    // Each match leaves the working list at once, so equal entries are used up one by one: from a
    // file of A, B, A, removing A, C, A, A takes positions 0 and 2 and leaves B.
    for (qsizetype i = 0; i < removed.size(); ++i) {
        const qsizetype at = current.indexOf(removed.at(i));
        if (at >= 0) {
            current.removeAt(at);
            taken.append(i);
        }
    }
    // Nothing matched, so the file is not written; *why stays empty, which tells this case from a
    // failure.
    if (taken.isEmpty())
        return taken;
    root.insert(key, current);
    QString written;
    if (!FileRewrite::replaceList(path, read, root, PlistCodec::isBinary(bytes), &written)) {
        ConsoleLog::log(QStringLiteral("%1 could not be written, %2").arg(path, written));
        if (why)
            *why = written;
        return {};
    }
    return taken;
}
