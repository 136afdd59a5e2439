#pragma once

#include <QList>
#include <QPalette>
#include <QString>

class QAbstractButton;
class QImage;
class QRect;
class QWidget;

// Whether the texts of a screen can be read on what is drawn behind them,
// judged from a screenshot, not from the colours the code asked for.
//
//     TextContrast::expectReadable(window, screen->view(), "alias folders, ja");
//
// grabs `window`, and for every visible label with text under `root` takes
// the commonest colour of the label's area as its background and the pixel
// farthest from it in luminance as its ink; the two must reach the given
// contrast ratio (WCAG: 4.5 for body text, 3 for large headings).
namespace TextContrast {

// The WCAG contrast ratio (1 to 21) of ink and background in `area`.
double ratio(const QImage &shot, const QRect &area);

struct Faint
{
    QString widget;
    QString text;
    double ratio = 0;
    double minimum = 0;
    QString ink;
    QString background;
};

// The palette of a light desktop theme (dark text on light grey) for the
// life of the object, as a user's desktop gives it; the offscreen platform
// alone would hide texts that take their colour from the desktop.
class LightDesktop
{
public:
    LightDesktop();
    ~LightDesktop();
    LightDesktop(const LightDesktop &) = delete;
    LightDesktop &operator=(const LightDesktop &) = delete;

private:
    QPalette m_before;
};

QList<Faint> faintTexts(QWidget *window, const QWidget *root, double minimum);
void expectReadable(QWidget *window, const QWidget *root, const QString &where, double minimum = 4.5);

// The ratio of one shown widget whose text is not a label's (a button's
// title), judged the same way; 0 when it does not show. A non-empty `part`
// (in the widget's coordinates) judges only that part, the title beside an
// icon say.
double ratioOf(QWidget *window, const QWidget *widget, const QRect &part = QRect());

// The labels drawn on a button (a pill that says its mode, say) read on it
// with the pointer over it, at rest and pressed.
void expectReadableOnButton(QWidget *window, QAbstractButton *button, const QString &where, double minimum = 4.5);

// The titles of the shown, enabled image buttons under `root` drawn on the
// pill image named `pill` (as it is or stretched to the title), each judged
// as drawn and again pressed; `judged` counts the buttons looked at.
QList<Faint> faintPillTitles(QWidget *window, const QWidget *root, const QString &pill, double minimum, int *judged = nullptr);
// Fails for each such title below `minimum`; returns how many were judged.
int expectPillTitlesReadable(QWidget *window, const QWidget *root, const QString &pill, const QString &where, double minimum = 4.5);

// Every text the window draws (labels, buttons, boxes, menus, the rows that
// item delegates paint), each judged on the pixels behind it in a
// screenshot: the commonest colour under the text is its background, the
// pen it was drawn with (over that background) its ink. Body text must reach
// 4.5, large text (24 px, or 19 px bold) 3. A text that the screenshot does
// not show (covered by another page) is left out.
QList<Faint> faintDrawnTexts(QWidget *window, int *judged = nullptr);
// One test failure per faint text, each naming `where`; returns how many
// texts were judged.
int expectEveryTextReadable(QWidget *window, const QString &where);

} // namespace TextContrast
