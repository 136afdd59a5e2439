/*
 * Reads and edits the ignore lists kept as string arrays in the user defaults. An add or removal
 * reads the list afresh, changes that copy and hands it whole to store(), which also writes the
 * defaults to disk; when nothing changed, the write is skipped. Return values tell what changed in
 * the list, while a failed disk write is only logged.
 */
#include "shell/IgnoreListStore.h"

#include "platform/ConsoleLog.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/StringAddition.h"
#include "shell/IgnoreListCatalog.h"

IgnoreListStore::IgnoreListStore(UserDefaults &defaults)
    : m_defaults(defaults)
{ }

IgnoreListStore::IgnoreListStore()
    : m_defaults(UserDefaults::standard())
{ }

QStringList IgnoreListStore::paths(const QString &listKey) const
{
    return m_defaults.stringArrayForKey(listKey);
}

QStringList IgnoreListStore::addPaths(const QString &listKey, const QStringList &paths)
{
    QStringList list = this->paths(listKey);
    QStringList added;
    for (const QString &path : paths) {
        // The check runs against the growing list, so a path given twice is added once. The
        // comparison is exact: /a and /a/ are two entries.
        if (path.isEmpty() || list.contains(path))
            continue;
        list.append(path);
        added.append(path);
    }
    if (!added.isEmpty())
        store(listKey, list);
    return added;
}

bool IgnoreListStore::removePath(const QString &listKey, const QString &path)
{
    QStringList list = paths(listKey);
    // Clears repeated entries of the path too; a count of 0 means it was not listed and nothing
    // needs writing.
    if (list.removeAll(path) == 0)
        return false;
    store(listKey, list);
    return true;
}

QStringList IgnoreListStore::extensions(const QString &extensionKey) const
{
    return m_defaults.stringArrayForKey(extensionKey);
}

QStringList IgnoreListStore::addExtensionsOfFiles(const QString &extensionKey, const QStringList &files)
{
    QStringList list = extensions(extensionKey);
    QStringList added;
    for (const QString &file : files) {
        // extensionOf() gives upper case, so jpg and JPG count as one extension.
        const QString extension = extensionOf(file);
        if (extension.isEmpty() || list.contains(extension))
            continue;
        list.append(extension);
        added.append(extension);
    }
    if (!added.isEmpty())
        store(extensionKey, list);
    return added;
}

bool IgnoreListStore::removeExtension(const QString &extensionKey, const QString &extension)
{
    QStringList list = extensions(extensionKey);
    // Matches the text as stored: entries added from files are in upper case, so "jpg" does not
    // remove "JPG".
    if (list.removeAll(extension) == 0)
        return false;
    store(extensionKey, list);
    return true;
}

// Replaces the whole list as given, without the upper-casing and the checks for empty and repeated
// entries that addExtensionsOfFiles() makes.
void IgnoreListStore::setExtensions(const QString &extensionKey, const QStringList &extensions)
{
    store(extensionKey, extensions);
}

bool IgnoreListStore::ignoreSystemApp() const
{
    return m_defaults.boolForKey(IgnoreListCatalog::ignoreSystemAppKey);
}

void IgnoreListStore::setIgnoreSystemApp(bool ignore)
{
    m_defaults.setBool(IgnoreListCatalog::ignoreSystemAppKey, ignore);
    if (!m_defaults.synchronize())
        ConsoleLog::log(QStringLiteral("cannot write the ignore settings to %1").arg(m_defaults.filePath()));
}

void IgnoreListStore::reset(int row)
{
    const IgnoreListCatalog::Row r = IgnoreListCatalog::row(row);
    if (r.saveKey.isEmpty())
        return;
    store(r.saveKey, {});
    // In the catalog only the Uninstaller row has applicationsOnly set, and the system
    // applications switch belongs to that list.
    if (r.applicationsOnly)
        setIgnoreSystemApp(false);
    if (!r.extensionKey.isEmpty())
        store(r.extensionKey, {});
}

void IgnoreListStore::resetAll()
{
    // Sets the values directly instead of through store(), so the disk is written once for all
    // lists. That write happens in setIgnoreSystemApp(), which therefore has to come last.
    for (const QString &key : IgnoreListCatalog::listKeys())
        m_defaults.setValue(key, QStringList());
    for (const QString &key : IgnoreListCatalog::extensionKeys())
        m_defaults.setValue(key, QStringList());
    setIgnoreSystemApp(false);
}

bool IgnoreListStore::addFromResultPane(const QString &listKey, const QString &path)
{
    if (addPaths(listKey, {path}).isEmpty())
        return false;
    // Posted only for a path that was new, and after it is stored, so an observer that reads the
    // list finds the path in it.
    NotificationCenter::defaultCenter().post(listKey + QStringLiteral("Update"));
    return true;
}

QString IgnoreListStore::extensionOf(const QString &path)
{
    return StringAddition::pathExtension(path).toUpper();
}

void IgnoreListStore::store(const QString &key, const QStringList &values)
{
    m_defaults.setValue(key, values);
    if (!m_defaults.synchronize())
        ConsoleLog::log(QStringLiteral("cannot write the ignore list %1 to %2").arg(key, m_defaults.filePath()));
}
