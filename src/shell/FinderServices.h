#pragma once

#include <QList>
#include <QString>

// The Finder services of the desktop: a desktop entry for Moravel, written
// at every start to $XDG_DATA_HOME/applications/moravel.desktop (only when
// its text changed), whose four actions start Moravel with
// "--service=<verb>" and the chosen files. A second start hands them to the
// running Moravel (SingleInstance), which gives them to the duplicate finder,
// large and old files, the shredder or the uninstaller. The file managers'
// menus get the same actions (FileManagerServices).
class FinderServices
{
public:
    struct Service
    {
        // Names the action in files ("duplicates").
        QString id;
        // The single-instance verb (InstanceMessage).
        QString verb;
        // The menu text in English.
        QString name;
    };
    static QList<Service> services();

    static QString desktopEntryPath();
    // The entry for the executable; names in English with Japanese and
    // Chinese translations. Empty when the path cannot be written into it.
    static QString desktopEntry(const QString &executable);
    // Writes the entry when it differs, and the file managers' actions
    // (FileManagerServices); false (and a console line) on failure.
    static bool install(const QString &executable);
    // The desktop entry alone.
    static bool installEntry(const QString &executable);

    // One argument of an Exec line, quoted and escaped as desktop entries want.
    static QString execArgument(const QString &argument);
    // "Key=English" and the Japanese and Chinese "Key[locale]=" lines of a
    // desktop-entry style file.
    static QString localizedKeys(const QString &key, const QString &english);
    // A path that no Exec line can carry (a control character in it).
    static bool isDescribable(const QString &executable);
};
