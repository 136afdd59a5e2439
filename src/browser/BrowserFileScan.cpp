/*
 * Turns browser cache and session folders into result items with path, size, check state and
 * scanned identity. The static path functions build the folder lists, and a lister keeps such a
 * list or a function giving it. scan() asks for the folders, walks the direct entries of each and
 * appends those that pass the name filters. One stop flag is shared by both loops and the size
 * walk, and scan() does not reset it, so clearStop() has to come before a scan that follows a
 * stop.
 */
#include "browser/BrowserFileScan.h"

#include "platform/JunkFolderWalk.h"
#include "platform/ScannedIdentity.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"

namespace {

QString underHome(const QString &relative)
{
    QString home = FileManagerAddation::homePath();
    // Adds the slash only when it is absent, so "Library/Safari" and "/Library/Safari" give the
    // same path.
    if (!relative.startsWith(QLatin1Char('/')))
        home += QLatin1Char('/');
    return home + relative;
}

// Every entry of the folder except ".DS_Store", as full paths.
QStringList entriesOf(const QString &folder)
{
    QStringList paths;
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
        if (entry.name != QLatin1String(".DS_Store"))
            paths.append(folder + QLatin1Char('/') + entry.name);
    }
    return paths;
}

// The profile folders of Firefox's cache whose name holds ".default".
QStringList firefoxProfiles()
{
    const QString profiles = underHome(QStringLiteral("Library/Caches/Firefox/Profiles"));
    QStringList paths;
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(profiles)) {
        if (entry.name.contains(QLatin1String(".default"), Qt::CaseInsensitive))
            paths.append(profiles + QLatin1Char('/') + entry.name);
    }
    return paths;
}

} // namespace

BrowserFileScan::BrowserFileScan(std::function<QStringList()> folders, const QString &key, bool isCheck)
    : m_folders(std::move(folders))
    , m_key(key)
    , m_isCheck(isCheck)
{ }

// The lambda holds its own copy of the list, so every scan gets the same folders.
BrowserFileScan::BrowserFileScan(const QStringList &folders, const QString &key, bool isCheck)
    : BrowserFileScan([folders] { return folders; }, key, isCheck)
{ }

void BrowserFileScan::scan(ScaneOuputObjectList &list)
{
    for (const QString &folder : m_folders()) {
        if (m_stop)
            return;
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
            // Leaves only this folder; the check at the top of the outer loop then ends the scan.
            // Items already appended stay in the list.
            if (m_stop)
                break;
            if (CommonFunction::hiddenFile(entry.name))
                continue;
            if (!m_key.isEmpty() && !entry.name.contains(m_key, Qt::CaseInsensitive))
                continue;
            const QString path = folder + QLatin1Char('/') + entry.name;
            auto item = ScaneOuputObject::create();
            item->setPath(path);
            item->setName(entry.name);
            item->setFileSize(entry.isDir && !entry.isLink ? directorySize(path) : entry.size);
            item->setIsCheck(m_isCheck);
            item->setIcon(path);
            // What the clean may take: this entry, as listed now.
            item->setScanned(ScannedIdentity::fromEntry(entry));
            list.append(item);
        }
    }
}

qint64 BrowserFileScan::directorySize(const QString &folder) const
{
    // Passes the flag's address, not its value, so a stop made during a long walk can still reach
    // it.
    return JunkFolderWalk::packageSize(folder, &m_stop);
}

QStringList BrowserFileScan::safariCachePath()
{
    // Returns the entries inside this folder, not the folder itself, so scan() lists items one
    // level further down.
    return entriesOf(underHome(QStringLiteral("Library/Caches/Metadata/Safari")));
}

QStringList BrowserFileScan::getChromPath()
{
    return entriesOf(underHome(QStringLiteral("Library/Caches/Google/Chrome/Default")));
}

QStringList BrowserFileScan::getFirefoxPath()
{
    const QStringList profiles = firefoxProfiles();
    // first() must not be called on an empty list, hence the check when no profile matches.
    return profiles.isEmpty() ? QStringList() : entriesOf(profiles.first());
}

QStringList BrowserFileScan::safariSessionPath()
{
    // Gives the folder itself, so scan() matches the key against its direct entries.
    return {underHome(QStringLiteral("Library/Safari"))};
}

QStringList BrowserFileScan::getChromSessionPath()
{
    return {underHome(QStringLiteral("/Library/Application Support/Google/Chrome/Default"))};
}

QStringList BrowserFileScan::getFirefoxSessionPath()
{
    return firefoxProfiles();
}
