#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QAbstractButton;
class QLabel;
class QPushButton;
class QWidget;
class ImageButton;

// The look of the settings window and its sheets: a light page under the dark
// title bar of the main window's family, grey text, the blue of the check
// boxes and progress bars, and one style sheet for the standard controls.
class SettingsStyle
{
public:
    static QColor pageColor(); // page background
    static QColor panelColor(); // lists and frames
    static QColor textColor(); // grey 56, as the settings tables use
    static QColor secondaryColor(); // explanations
    static QColor disabledColor(); // grey 105: disabled texts, still 4.5:1 on the page
    static QColor lineColor(); // hairlines and frames
    static QColor accentColor(); // check boxes, selection
    static QColor selectionColor(); // behind white text: the selected row, the primary button

    static QFont font(qreal size, bool light = false);

    // Installs a visible text with the plain label style in this look.
    static void setText(
        QLabel *label, const QString &text, qreal size, const QColor &color, Qt::Alignment alignment = Qt::AlignLeft, bool wrap = false);
    // A section caption on the left of a page ("Sound:").
    static QLabel *caption(const QString &text, QWidget *parent);
    // A grey explanation that wraps.
    static QLabel *note(const QString &text, QWidget *parent);

    // A push button of the page (texts already localised).
    static QPushButton *button(const QString &text, QWidget *parent);
    // The small square plus and minus buttons under a list.
    static ImageButton *plusButton(QWidget *parent);
    static ImageButton *minusButton(QWidget *parent);
    // Gives a button the pressed-image pair of the cookie page's minus.
    static void setMinusImages(ImageButton *button);

    // Makes an image button a check box ("unselect" / "select").
    static void makeCheckBox(ImageButton *button);
    // Lays a table row out: image, text (objectName "text") and an optional
    // control at the right end.
    static void fillRow(
        QWidget *row, const QPixmap &image, const QSize &imageSize, const QString &text, const QColor &color, QWidget *trailing = nullptr);

    // The style sheet of the window; installed on its top widget.
    static QString styleSheet();
};
