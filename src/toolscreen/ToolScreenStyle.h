#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "public/ui/StyleTable.h"

class AttributedText;
class QAbstractButton;
class QLabel;
class QWidget;
class ImageButton;
class IndexButton;

// The look the system junk screens share: their colours, faces and the few
// kinds of control they are built from. Every text still goes through a named
// style of the toolkit; this only adds what the screen layout gives it.
class ToolScreenStyle
{
public:
    // Text on the dark page.
    static QColor titleColor() { return QColor(236, 236, 240); }
    static QColor textColor() { return QColor(202, 202, 202); }
    static QColor secondaryColor() { return QColor(166, 166, 182); }
    static QColor lineColor() { return QColor(74, 74, 84); }
    // Text on the light file list.
    static QColor listTextColor() { return QColor(52, 52, 60); }
    static QColor listSecondaryColor() { return QColor(96, 96, 108); }
    static QColor accentColor() { return QColor(74, 220, 191); }
    static QColor shareColor() { return QColor(56, 118, 243); }
    // The share blue as a text on the light lists: 4.5:1 and more.
    static QColor linkColor() { return QColor(36, 96, 214); }
    static QColor sizeBlue() { return QColor(90, 170, 250); }

    // The visible text of an English key, in the interface language.
    static QString localized(const char *englishKey);
    static QFont face(const QString &name, qreal size);

    // Installs the text with a named label style, in the face and colour the
    // layout gives that label when the style leaves them open.
    static void label(QLabel *label, const QString &text, LabelStyle style, const QFont &font, const QColor &color);
    static void button(QAbstractButton *button, const QString &text, ButtonStyle style, const QFont &font, const QColor &color);
    // A title on the dark secondary pill: the style's face and place, but
    // always in the light title colour (a style's own dark grey is meant
    // for light pills and cannot be read there).
    static void secondaryTitle(QAbstractButton *button, const QString &text, ButtonStyle style, const QFont &font);

    // Shows styled text in a label, with the faces mapped as for every other text.
    static void setAttributedText(QLabel *label, const AttributedText &text);
    // Shows the text cut to the label's width with "…"; a cut text keeps
    // the whole of it as the label's tool tip.
    static void elide(QLabel *label, const QString &text);
    // The same, cut again whenever the label changes size (rows laid out later).
    static void elideOnResize(QLabel *label, const QString &text);

    // Fills the view's background with the colour.
    static void fillBackground(QWidget *view, const QColor &color);
    // A one-point rule.
    static QWidget *makeLine(QWidget *parent, const QColor &color);
    // The wide pill buttons of the bottom bar: the filled one for the main
    // action of a state, the outlined one for the others.
    static ImageButton *makePrimaryButton(QWidget *parent);
    static ImageButton *makeSecondaryButton(QWidget *parent);
    // A fixed-width button grows to hold its title (longer in some
    // languages) with room at both ends; it never shrinks.
    static void widenToTitle(ImageButton *button);
    // A secondary button `width` points wide, its pill drawn over all of it
    // (narrower again too).
    static void setSecondaryWidth(ImageButton *button, int width);
    // A small square image button.
    static ImageButton *makeImageButton(QWidget *parent, const QString &image, const QString &pressedImage);
    // A 24-point round button of a list row that shows while the row is hovered.
    static IndexButton *makeRowButton(QWidget *parent, const QString &image, const QString &pressedImage, int tag);
    // A label that never takes the mouse.
    static QLabel *makeLabel(QWidget *parent);
};
