#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

#include "public/AttributedText.h"

class QWidget;

// The parts of CommonFunction that deal in fonts, menus and icons. Main thread only.
class CommonFunctionUi
{
public:
    // The large result figure: the number in blue, then the unit and the
    // text in grey (unit, blank, text), in a 37 pt ultra-light face with
    // letter spacing 2, left aligned. Show it with toHtml().
    static AttributedText sizeToAttriString(qint64 n, const QString &text);
    // The face of size figures: 11 pt for Chinese and Japanese, else 17 pt.
    static QFont sizeFont();
    // Translates the titles of the top-level items of a menu bar or menu;
    // submenus keep theirs.
    static void localMenu(QWidget *menu);
    // The file manager's icon for the path; the home-folder icon for the real home.
    static QIcon imageForPath(const QString &path);
};
