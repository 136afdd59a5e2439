#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QAbstractButton;

// The button styles: each replaces the button's title (or, for the first, its
// alternate title) and the title's attributes (StyleTable).
class ButtonAddation
{
public:
    static void setAlternateTitleWithColor(QAbstractButton *button, const QString &text, const QColor &color, const QFont &font);
    static void setTitleWithColor(QAbstractButton *button, const QString &text, const QColor &color, const QFont &font);
    static void setTitleWithColor(QAbstractButton *button, const QString &text, const QColor &textColor);
    static void setCleanWithColor2(QAbstractButton *button, const QString &text, const QColor &textColor);
    static void setShadowsTitle(QAbstractButton *button, const QString &text);
    static void setShadowsTitleWithCentre(QAbstractButton *button, const QString &text);
    static void setShadowsTitleWithCentre2(QAbstractButton *button, const QString &text);
    static void setShadowsTitleWithDisable(QAbstractButton *button, const QString &text);
    static void setShadowsTitleForDup(QAbstractButton *button, const QString &text);
    static void setShadowsTitleWithSort(QAbstractButton *button, const QString &text);
    static void setShadowsTitleWithLeft(QAbstractButton *button, const QString &text);

    // Width of the button's title in the button's font, truncated.
    static int buttonTextSize(const QAbstractButton *button);
};
