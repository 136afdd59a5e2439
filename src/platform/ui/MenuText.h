#pragma once

#include <QString>

// Qt reads one "&" in a menu item's or a button's title as the mark of its
// keyboard mnemonic ("Large & Old" shows as "Large _Old"). Every text that
// becomes such a title goes through here, so an "&" shows as itself.
class MenuText
{
public:
    static QString label(const QString &text);
};
