#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "public/ui/TextStyle.h"

class QLabel;

// The label styles and text measuring of non-editable text fields (labels).
// Each style replaces the label's whole text and attributes (StyleTable).
class TextFieldAddation
{
public:
    static void setKernString(QLabel *label, const QString &text);
    static void setKernString2(QLabel *label, const QString &text);
    static void setKernStringWithCenter(QLabel *label, const QString &text);
    static void setKernStringWithCenter(QLabel *label, const QString &text, const QColor &color);
    static void setKernStringWithCenter2(QLabel *label, const QString &text);
    static void setKernStringWithCenter2(QLabel *label, const QString &text, int kern);
    static void setKernStringWithRight(QLabel *label, const QString &text);
    static void setKernStringWithRight2(QLabel *label, const QString &text);
    static void setButtonTitle(QLabel *label, const QString &text);
    static void setButtonTitle2(QLabel *label, const QString &text);
    static void setButtonTitleWithFont(QLabel *label, const QString &text, const QFont &font);
    static void setShadowsTitle(QLabel *label, const QString &text);
    static void setShadowsTitle2(QLabel *label, const QString &text);
    static void setShadowsTitleCentre(QLabel *label, const QString &text);
    static void setShadowsTitleCentre2(QLabel *label, const QString &text);
    static void setShadowsTitleGuide(QLabel *label, const QString &text);
    static void setShadowsTitleWithCentre(QLabel *label, const QString &text);
    static void setShadowsTitleWithCentre5(QLabel *label, const QString &text);
    static void setShadowsTitleCentre7(QLabel *label, const QString &text);
    static void setShadowsTitleCentre8(QLabel *label, const QString &text);
    static void setShadowsTitleForLeft(QLabel *label, const QString &text);
    static void setShadowsTitleForRight(QLabel *label, const QString &text);
    static void setShadowsTitleForLeftSelect(QLabel *label, const QString &text);
    static void setShadowsTitleForRightSelect(QLabel *label, const QString &text);
    static void setShadowsReportForLeft(QLabel *label, const QString &text);
    static void setShadowsTitleWithSort(QLabel *label, const QString &text);
    static void setSizeWithColor(QLabel *label, const QString &text, const QColor &color);
    static void setShadowsTitleWithColor(QLabel *label, const QString &text, const QColor &color);
    static void setShadowsTitleWithOK(QLabel *label, const QString &text, const QColor &color);
    static void setShadowsTitleWithAttribute(
        QLabel *label, const QString &text, Qt::Alignment alignment, LineBreakMode lineBreak, const QColor &color);

    // Width of the label's text in the label's font (no kern), truncated; 0 without text.
    static int getTextWidth(const QLabel *label);
    // Width of a text in a font, measured in a box of the given width and unlimited height.
    static qreal measureWidth(const QString &text, const QFont &font, qreal boxWidth);
    // Gives the label one line (y 16, height 17) or, when its text is wider than 141, two (y 4, height 37).
    static void setLayout(QLabel *label);
    // The frame setLayout gives for a measured text width; x and width stay.
    static QRect layoutFrame(const QRect &frame, qreal measuredWidth);
};
