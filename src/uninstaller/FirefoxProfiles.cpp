/*
 * Picks the Firefox profile folder by reading profiles.ini first and judging folder names second.
 * sectionsOf turns the file into a flat list, fromIni ranks its sections, and folderOf turns a
 * section into a checked path on disk. A section whose folder is refused does not end the search,
 * as the next in rank is tried. byFolderName is reached when the file cannot be read or names no
 * usable folder.
 */
#include "uninstaller/FirefoxProfiles.h"

#include <QDir>
#include <QList>

#include "platform/ConsoleLog.h"
#include "platform/JunkFolderWalk.h"
#include "platform/OutsideFile.h"
#include "uninstaller/AddonInventory.h"
#include "uninstaller/UninstallFolders.h"

namespace {
constexpr qint64 kIniCap = 1024 * 1024;

// One bracketed block of the file. `path` holds a profile's Path or an install's Default, so
// folderOf can treat both kinds alike; without an IsRelative key the path counts as relative.
struct Section
{
    QString name;
    QString path;
    bool relative = true;
    bool isDefault = false;
};

QList<Section> sectionsOf(const QByteArray &ini)
{
    QList<Section> sections;
    for (const QByteArray &raw : ini.split('\n')) {
        // Trimming also removes the carriage return of files with Windows line ends.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.append({line.mid(1, line.size() - 2), QString(), true, false});
            continue;
        }
        // Keys before the first section and lines without a key are dropped. The first equals sign
        // splits the line, so "Path=Profiles/a=b" keeps "Profiles/a=b" as its value.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (sections.isEmpty() || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        Section &section = sections.last();
        // Default has two meanings: in an Install section it is a path, elsewhere a flag where "1"
        // means yes. The Install test must come first, or "Default=Profiles/x.default-release"
        // would be read as a flag that is off.
        if (key == QLatin1String("IsRelative"))
            section.relative = value != QLatin1String("0");
        else if (key == QLatin1String("Default") && section.name.startsWith(QLatin1String("Install")))
            section.path = value;
        else if (key == QLatin1String("Default"))
            section.isDefault = value == QLatin1String("1");
        else if (key == QLatin1String("Path"))
            section.path = value;
    }
    return sections;
}

bool isRealFolder(const QString &path)
{
    JunkFolderWalk::Entry entry;
    // `entry` is looked at after entryAt has succeeded, so the order of these tests matters.
    return !path.isEmpty() && JunkFolderWalk::entryAt(path, &entry) && entry.isDir && !entry.isLink;
}

// The folder a section names, only inside Firefox's folder and through no link.
QString folderOf(const Section &section, const QString &firefoxFolder)
{
    if (section.path.isEmpty())
        return QString();
    QString relative = section.path;
    if (!section.relative) {
        // The closing slash keeps a sibling out: "/h/FirefoxOld/p" does not start with
        // "/h/Firefox/". Cleaning comes before the comparison so that "/h/Firefox/../p" is judged
        // as "/h/p" and refused.
        const QString root = QDir::cleanPath(firefoxFolder) + QLatin1Char('/');
        if (!QDir::cleanPath(section.path).startsWith(root))
            return QString();
        // "/h/Firefox/Profiles/a" becomes "Profiles/a", so absolute paths go through the same
        // pathInside check as relative ones.
        relative = QDir::cleanPath(section.path).mid(root.size());
    }
    const QString folder = AddonInventory::pathInside(firefoxFolder, relative);
    return isRealFolder(folder) ? QDir::cleanPath(folder) : QString();
}
} // namespace

QString FirefoxProfiles::defaultProfile()
{
    const QString profiles = UninstallFolders::firefoxProfilesFolder();
    // cleanPath works on the text alone: "/h/Firefox/Profiles/.." becomes "/h/Firefox".
    const QString firefox = QDir::cleanPath(profiles + QStringLiteral("/.."));
    const OutsideFile::Result ini = OutsideFile::read(firefox + QStringLiteral("/profiles.ini"), kIniCap);
    if (ini.ok) {
        const QString named = fromIni(ini.bytes, firefox);
        if (!named.isEmpty())
            return named;
    }
    return byFolderName(profiles);
}

QString FirefoxProfiles::fromIni(const QByteArray &ini, const QString &firefoxFolder)
{
    const QList<Section> sections = sectionsOf(ini);
    // These pointers lead into `sections`, which must stay unchanged while `order` is in use.
    QList<const Section *> order;
    for (const Section &section : sections) {
        if (section.name.startsWith(QLatin1String("Install")))
            order.append(&section);
    }
    for (const Section &section : sections) {
        if (section.name.startsWith(QLatin1String("Profile")) && section.isDefault)
            order.append(&section);
    }
    for (const Section &section : sections) {
        // contains compares addresses, so a profile already added as the default is not tried
        // twice.
        if (section.name.startsWith(QLatin1String("Profile")) && !order.contains(&section))
            order.append(&section);
    }
    // If an install names a deleted folder, this logs it and goes on to the profile marked
    // Default=1, then to the others in file order.
    for (const Section *section : order) {
        const QString folder = folderOf(*section, firefoxFolder);
        if (!folder.isEmpty())
            return folder;
        ConsoleLog::log(QStringLiteral("Extensions: Firefox profile \"%1\" of profiles.ini is not a folder inside Firefox's own; skipped")
                            .arg(section->path));
    }
    return QString();
}

QString FirefoxProfiles::byFolderName(const QString &profilesFolder)
{
    QString holding;
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(profilesFolder)) {
        if (!entry.isDir || entry.isLink)
            continue;
        if (entry.name.endsWith(QLatin1String(".default")))
            return profilesFolder + QLatin1Char('/') + entry.name;
        // Remembered but not returned yet, because a later exact ending wins: with
        // "a.default-release" listed before "b.default", the result is "b.default".
        if (holding.isEmpty() && entry.name.contains(QLatin1String(".default")))
            holding = profilesFolder + QLatin1Char('/') + entry.name;
    }
    return holding;
}
