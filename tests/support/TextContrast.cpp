/*
 * Measures how well texts stand out in a screenshot of a window and turns the faint ones into test
 * failures. Two ways lead there. For labels and pill titles, a widget is mapped to the pixels it
 * shows, and ratio() takes the commonest colour as background and the one farthest from it in
 * luminance as ink. For drawn texts, the ink comes from the pen that DrawnTexts reports, and the
 * pixels give the background and tell whether the text shows at all. The faint functions collect
 * results; the expect functions report them as non-fatal failures.
 */
#include "support/TextContrast.h"

#include "support/DrawnTexts.h"

#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace TextContrast {

namespace {

// Undoes the sRGB gamma of one channel, from 0..255 to 0..1. Values up to 10 take the linear
// branch (10 / 255 is 0.0392), those from 11 on the power curve.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights sum to 1, so black gives 0 and white 1. Alpha is ignored.
double luminance(QRgb pixel)
{
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

QString nameOf(const QWidget *widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    return name;
}

// The colour most of the counted pixels have.
QRgb commonest(const QHash<QRgb, int> &counts)
{
    QRgb colour = 0;
    // Starting below zero lets the first entry win. Between equal counts the hash's order decides,
    // and an empty hash leaves the colour 0.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            colour = it.key();
        }
    }
    return colour;
}

} // namespace

// White against black gives (1 + 0.05) / (0 + 0.05) = 21. An area of one flat colour gives 1, so a
// text that vanishes into its background falls below the usual minimums.
double ratio(const QImage &shot, const QRect &area)
{
    // An area wholly outside the shot gives 21, which passes as readable. Callers that must tell
    // "not shown" apart check shownPixels() first.
    const QRect inside = area.intersected(shot.rect());
    if (inside.isEmpty())
        return 21;
    // The alpha bits are forced on while counting, so pixels that differ only in alpha count as
    // one colour.
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xff000000u];
    }
    const QRgb background = commonest(counts);
    const double back = luminance(background);
    double ink = back;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double l = luminance(it.key());
        // The distance counts in both directions, so light text on dark is judged like dark text
        // on light.
        if (std::abs(l - back) > std::abs(ink - back))
            ink = l;
    }
    const double light = std::max(ink, back);
    const double dark = std::min(ink, back);
    return (light + 0.05) / (dark + 0.05);
}

// The palette in use is copied before the body replaces it; the destructor depends on that order.
LightDesktop::LightDesktop()
    : m_before(QApplication::palette())
{
    QPalette light(QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::ButtonText, Qt::black);
    light.setColor(QPalette::Base, Qt::white);
    QApplication::setPalette(light);
}

// Restores what this object found, so nested objects must end in the reverse order of their
// making.
LightDesktop::~LightDesktop()
{
    QApplication::setPalette(m_before);
}

namespace {

// The pixels of the part of `widget` that shows (a parent may cut it);
// empty when too little of it shows to judge.
QRect shownPixels(const QWidget *window, const QWidget *widget, const QRect &part = QRect())
{
    // Everything is clipped in the window's coordinates; mapTo() needs `window` to be an ancestor
    // of `widget`.
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (!part.isNull())
        shown &= part.translated(shown.topLeft());
    // The window's own rectangle is not applied here; ratio() clips to the shot instead.
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        shown &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    if (shown.width() < 4 || shown.height() < 4)
        return QRect();
    // The shot is in device pixels, the widgets in logical ones: at a scale of 2, a label at 10,20
    // is looked up at 20,40.
    const qreal scale = window->devicePixelRatioF();
    return QRect(QPoint(int(shown.left() * scale), int(shown.top() * scale)), shown.size() * scale);
}

} // namespace

// Judges the labels below `root`, not `root` itself, all from a single shot. The ink and
// background of the results stay empty, as ratio() does not return its colours.
QList<Faint> faintTexts(QWidget *window, const QWidget *root, double minimum)
{
    // Gives pending layouts and repaints a moment to run before the shot is taken.
    QTest::qWait(30);
    const QImage shot = window->grab().toImage();
    QList<Faint> faint;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || label->text().trimmed().isEmpty())
            continue;
        const QRect pixels = shownPixels(window, label);
        if (pixels.isEmpty())
            continue;
        const double r = ratio(shot, pixels);
        if (r < minimum)
            faint.append({nameOf(label), label->text().left(60), r, minimum, {}, {}});
    }
    return faint;
}

// Takes a new shot on each call, so a caller may change the widget's state in between. Since a
// real ratio is at least 1, 0 can only mean that too little shows.
double ratioOf(QWidget *window, const QWidget *widget, const QRect &part)
{
    QTest::qWait(30);
    const QRect pixels = shownPixels(window, widget, part);
    return pixels.isEmpty() ? 0 : ratio(window->grab().toImage(), pixels);
}

namespace {

// The colour in the middle of an image: a pill keeps it when stretched.
QRgb middleOf(const QPixmap &image)
{
    const QImage pixels = image.toImage();
    return pixels.isNull() ? 0 : pixels.pixel(pixels.width() / 2, pixels.height() / 2);
}

} // namespace

// Finds the buttons by colour: the middle pixel of a button's image must equal that of the named
// pill. A button may add two results, one for each state, but is counted once.
QList<Faint> faintPillTitles(QWidget *window, const QWidget *root, const QString &pill, double minimum, int *judged)
{
    const QRgb fill = middleOf(NamedImage::pixmap(pill));
    QList<Faint> faint;
    int count = 0;
    for (ImageButton *button : root->findChildren<ImageButton *>()) {
        if (!button->isVisibleTo(window) || !button->isEnabled() || button->text().trimmed().isEmpty() || middleOf(button->image()) != fill)
            continue;
        ++count;
        for (const bool pressed : {false, true}) {
            // setDown() changes only the look and emits no clicked signal, so the button's action
            // does not run. It is released right after the shot, before the next state or button
            // is judged.
            button->setDown(pressed);
            const double r = ratioOf(window, button);
            button->setDown(false);
            if (r > 0 && r < minimum)
                faint.append(
                    {nameOf(button) + (pressed ? QStringLiteral(" (pressed)") : QString()), button->text().left(60), r, minimum, {}, {}});
        }
    }
    if (judged)
        *judged = count;
    return faint;
}

// The count lets a caller notice that no button matched the pill, which would otherwise look like
// success.
int expectPillTitlesReadable(QWidget *window, const QWidget *root, const QString &pill, const QString &where, double minimum)
{
    int judged = 0;
    for (const Faint &f : faintPillTitles(window, root, pill, minimum, &judged)) {
        ADD_FAILURE() << where.toStdString() << ": the title \"" << f.text.toStdString() << "\" of " << f.widget.toStdString()
                      << " has a contrast of " << f.ratio << ", below " << minimum;
    }
    return judged;
}

namespace {

void reportFaint(const QString &where, const Faint &f, double minimum)
{
    ADD_FAILURE() << where.toStdString() << ": \"" << f.text.toStdString() << "\" in " << f.widget.toStdString() << " has a contrast of "
                  << f.ratio << ", below " << minimum;
}

} // namespace

void expectReadableOnButton(QWidget *window, QAbstractButton *button, const QString &where, double minimum)
{
    // A failed assertion leaves only this function; the calling test goes on unless it checks for
    // fatal failures.
    ASSERT_TRUE(button->isVisibleTo(window)) << where.toStdString() << ": the button does not show";
    ASSERT_FALSE(button->findChildren<QLabel *>().isEmpty()) << where.toStdString() << ": no label on the button";
    // Puts the pointer on the button first, so both states are judged with the hover look.
    QTest::mouseMove(button, button->rect().center());
    for (const bool pressed : {false, true}) {
        button->setDown(pressed);
        for (const Faint &f : faintTexts(window, button, minimum))
            reportFaint(pressed ? where + QStringLiteral(" (pressed)") : where, f, minimum);
    }
    button->setDown(false);
}

void expectReadable(QWidget *window, const QWidget *root, const QString &where, double minimum)
{
    for (const Faint &f : faintTexts(window, root, minimum))
        reportFaint(where, f, minimum);
}

namespace {

double contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QRgb over(const QColor &ink, QRgb back)
{
    const double a = ink.alphaF();
    auto mix = [a](int top, int bottom) { return int(std::lround(top * a + bottom * (1 - a))); };
    return qRgb(mix(ink.red(), qRed(back)), mix(ink.green(), qGreen(back)), mix(ink.blue(), qBlue(back)));
}

// The commonest colour of `area` that is not the pen's own: a heavy text
// may cover more of its box than the background does.
QRgb commonest(const QImage &shot, const QRect &area, const QColor &pen)
{
    // A pixel within 6 steps of the pen in every channel counts as ink and is left out. The area
    // must lie inside the shot, as the pixels are read without a bounds check.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            const bool inked
                = std::abs(qRed(p) - pen.red()) <= 6 && std::abs(qGreen(p) - pen.green()) <= 6 && std::abs(qBlue(p) - pen.blue()) <= 6;
            if (!inked)
                ++counts[p | 0xff000000u];
        }
    }
    // With nothing but pen colour in the area, the background is taken to equal the pen. The
    // contrast then comes out as 1 and the text is reported, not skipped.
    if (counts.isEmpty())
        return pen.rgb();
    return commonest(counts);
}

// Whether some pixel of `area` lies at least half way from the background
// to the ink, on the line between them: a glyph of that text shows there.
bool inkShows(const QImage &shot, const QRect &area, QRgb back, QRgb ink)
{
    const double dr = qRed(ink) - qRed(back), dg = qGreen(ink) - qGreen(back), db = qBlue(ink) - qBlue(back);
    const double length2 = dr * dr + dg * dg + db * db;
    // An average difference under 12 steps per channel. Returning here also keeps the division by
    // `length2` below away from zero.
    if (length2 < 3 * 12 * 12)
        return true; // too close to the background to tell: faint whatever it is
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            const double pr = qRed(p) - qRed(back), pg = qGreen(p) - qGreen(back), pb = qBlue(p) - qBlue(back);
            // Position along the line from background (0) to ink (1). For black on white, grey 100
            // gives 155 / 255 = 0.61 and counts; grey 200 gives 0.22 and is passed over as a faint
            // edge.
            const double t = (pr * dr + pg * dg + pb * db) / length2;
            if (t < 0.5)
                continue;
            // What is left after the projection is the distance from the line. Pure red on white
            // reaches t = 0.67 for a black ink, but lies far off the line and is not taken for its
            // glyph.
            const double er = pr - t * dr, eg = pg - t * dg, eb = pb - t * db;
            if (er * er + eg * eg + eb * eb <= 3 * 24 * 24)
                return true;
        }
    }
    return false;
}

// QFontInfo gives the size in pixels of the font really used, also when the font was set in
// points.
bool isLarge(const QFont &font)
{
    const QFontInfo info(font);
    return info.pixelSize() >= 24 || (info.weight() >= QFont::Bold && info.pixelSize() >= 19);
}

} // namespace

QList<Faint> faintDrawnTexts(QWidget *window, int *judged)
{
    // Pending layouts and repaints run first, so that the shot and the list of drawn texts, taken
    // one after the other, describe the same state.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = window->devicePixelRatioF();
    QList<Faint> faint;
    int count = 0;
    const QList<DrawnTexts::Text> texts = DrawnTexts::of(window);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const DrawnTexts::Text &text = texts.at(i);
        // A drop shadow is decoration, not a text to read: the same text in
        // the same font drawn again over it, a pixel or two away, by the
        // same widget. The draw over it is judged.
        const QWidget *under = window->childAt(text.shown.center());
        // Only later entries are searched, so the last of several stacked draws is the one judged.
        const bool shadow = std::any_of(texts.cbegin() + i + 1, texts.cend(), [&](const DrawnTexts::Text &later) {
            const QPoint off = later.box.topLeft() - text.box.topLeft();
            return later.text == text.text && later.font == text.font && qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2
                && window->childAt(later.shown.center()) == under;
        });
        if (shadow)
            continue;
        const QRect shown(QPoint(int(text.shown.left() * scale), int(text.shown.top() * scale)), text.shown.size() * scale);
        const QRect area = shown.intersected(shot.rect());
        // Slivers too small to judge and fully transparent pens are skipped without being counted.
        if (area.width() < 2 || area.height() < 4 || text.ink.alpha() == 0)
            continue;
        const QRgb back = commonest(shot, area, text.ink);
        const QRgb ink = over(text.ink, back);
        if (!inkShows(shot, area, back, ink))
            continue;
        ++count;
        const double r = contrast(luminance(ink), luminance(back));
        // Grey 119 on white has a ratio of about 4.48: too faint for body text, enough for large
        // text.
        const double minimum = isLarge(text.font) ? 3.0 : 4.5;
        if (r >= minimum)
            continue;
        // childAt() gives null where no child lies, so a text there is put down to the window
        // itself.
        const QWidget *at = window->childAt(text.shown.center());
        faint.append({nameOf(at ? at : window) + QStringLiteral(" at %1,%2").arg(text.box.x()).arg(text.box.y()), text.text.left(60), r,
            minimum, QColor(ink).name(), QColor(back).name()});
    }
    if (judged)
        *judged = count;
    return faint;
}

// The count tells a screen whose texts all passed from one where nothing was judged.
int expectEveryTextReadable(QWidget *window, const QString &where)
{
    int judged = 0;
    for (const Faint &f : faintDrawnTexts(window, &judged)) {
        ADD_FAILURE() << where.toStdString() << ": \"" << f.text.toStdString() << "\" in " << f.widget.toStdString() << " reads "
                      << f.ink.toStdString() << " on " << f.background.toStdString() << ", a contrast of " << f.ratio << ", below "
                      << f.minimum;
    }
    return judged;
}

} // namespace TextContrast
