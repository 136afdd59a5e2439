#pragma once

#include <QString>

#include "platform/ui/AlertPanel.h"

class ImageButton;
class QColor;
class QLabel;
class QWidget;

// Parts the folder-scanning tool pages build alike: their buttons and
// headings, the size and count texts, and the removal confirmation.
class ToolPageParts
{
public:
    // A page button titled in the button style, wide enough for its title.
    static ImageButton *titledButton(QWidget *parent, const QString &title, bool primary = false);
    // A heading in the light face.
    static QLabel *titleLabel(QWidget *parent, const QString &text, qreal size, const QColor &color);
    // The band over a removal: the tool's picture, its name and what goes
    // ("Unneeded Old Files Removal"), light on the dark page.
    static QWidget *removalHeading(QWidget *parent, const QString &title, const QString &detail, const QString &image);
    // The localised format with "%@" filled with a size in decimal units.
    static QString sizeFormat(const char *format, qint64 size);
    // A format with "%ld" filled with a count.
    static QString countFormat(const QString &format, qint64 n);
    // The question before removing checked items: singular or plural by the
    // count, the undo warning only when they go at once, YES (the default)
    // and NO, and a box to stop asking.
    static AlertRequest removeConfirmation(qint64 count, bool immediately);
};
