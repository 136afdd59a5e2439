#pragma once

#include <QList>
#include <QString>

#include "public/ui/TextStyle.h"

class QWidget;

// The named label styles (text fields) and button styles of every screen.
enum class LabelStyle {
    KernString,
    KernString2,
    KernStringWithCenter,
    KernStringWithCenterColor,
    KernStringWithCenter2,
    KernStringWithCenter2Size,
    KernStringWithRight,
    KernStringWithRight2,
    ButtonTitle,
    ButtonTitle2,
    ButtonTitleWithFont,
    ShadowsTitle,
    ShadowsTitle2,
    ShadowsTitleCentre,
    ShadowsTitleCentre2,
    ShadowsTitleGuide,
    ShadowsTitleWithCentre,
    ShadowsTitleWithCentre5,
    ShadowsTitleCentre7,
    ShadowsTitleCentre8,
    ShadowsTitleForLeft,
    ShadowsTitleForRight,
    ShadowsTitleForLeftSelect,
    ShadowsTitleForRightSelect,
    ShadowsReportForLeft,
    ShadowsTitleWithSort,
    SizeWithColor,
    ShadowsTitleWithColor,
    ShadowsTitleWithOK,
    ShadowsTitleWithAttribute,
};

enum class ButtonStyle {
    AlternateTitleWithColor,
    TitleWithColor,
    TitleWithColorTextColor,
    CleanWithColor2,
    ShadowsTitle,
    ShadowsTitleWithCentre,
    ShadowsTitleWithCentre2,
    ShadowsTitleWithDisable,
    ShadowsTitleForDup,
    ShadowsTitleWithSort,
    ShadowsTitleWithLeft,
};

// The attributes a style takes from its caller rather than from the table.
enum StyleArgument { NoArgument = 0, ColorArgument = 1, FontArgument = 2, KernArgument = 4, AlignmentArgument = 8, LineBreakArgument = 16 };

struct StyleRow
{
    QString selector; // the operation's name, "setKernString:"
    TextStyle style; // the fixed attributes
    int arguments; // StyleArgument flags
};

// One table of every named style, and the one function that installs a text
// with a style into a label or a button. No style draws a shadow.
class StyleTable
{
public:
    static StyleRow row(LabelStyle style);
    static StyleRow row(ButtonStyle style);
    static TextStyle label(LabelStyle style) { return row(style).style; }
    static TextStyle button(ButtonStyle style) { return row(style).style; }
    static int labelStyleCount();
    static int buttonStyleCount();

    // Replaces the control's whole text and its attributes: a QLabel, a
    // QAbstractButton (an ImageButton also keeps alignment, kern and an
    // alternate title) or a QLineEdit.
    static void apply(QWidget *control, const QString &text, const TextStyle &style);
    // The style last installed into the control (its title, or its alternate title).
    static std::optional<TextStyle> applied(const QWidget *control, bool alternateTitle = false);
};
