#pragma once

#include <QList>
#include <QString>

// Moravel's icon in the user's icon theme folder
// ($XDG_DATA_HOME/icons/hicolor/NxN/apps/moravel.png), where menus and docks
// find the desktop entry's "Icon=moravel" and the file managers' actions
// theirs. Written at every start, only where a file differs or is missing.
class ApplicationIcon
{
public:
    // The theme name the entries give.
    static QString name();
    // The pixel sizes installed.
    static QList<int> sizes();
    // The picture in the core library's resources.
    static QString resourcePath(int pixels);
    static QString installedPath(int pixels);
    // False (and a console line) when one size could not be written.
    static bool install();
};
