#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class UserDefaults;

// The Finder services where Linux file managers look for them: a Dolphin
// service menu, Nautilus scripts (in a "Moravel" folder of its scripts) and
// Nemo actions, all under $XDG_DATA_HOME. Each starts Moravel with
// "--service=<verb>" and the chosen paths, which a second start hands to the
// running Moravel (SingleInstance), as the desktop entry's actions do.
//
// They are written on the first start only; later starts keep the ones still
// there pointing at this executable and never bring back one the user
// deleted (deleting is how they are removed).
class FileManagerServices
{
public:
    struct File
    {
        QString path;
        QByteArray text;
        // Dolphin and Nautilus run only files marked executable.
        bool executable = false;
    };

    // Every file for the executable; empty when its path cannot be carried.
    static QList<File> files(const QString &executable);

    static QString dolphinMenuPath();
    static QString nautilusScriptsFolder();
    static QString nemoActionsFolder();

    // First start: writes every file. Later: rewrites those still present
    // whose text changed. False (and a console line) when a write failed.
    static bool install(const QString &executable, UserDefaults &defaults);

    // The defaults key that says the files were offered once.
    static const QString installedKey;

    // A word for sh, in single quotes.
    static QString shellQuote(const QString &word);
};
