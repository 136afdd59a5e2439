#include "support/TextContrast.h"

#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace TextContrast {

namespace {

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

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

} // namespace

double ratio(const QImage &shot, const QRect &area)
{
    const QRect inside = area.intersected(shot.rect());
    if (inside.isEmpty())
        return 21;
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xff000000u];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    const double back = luminance(background);
    double ink = back;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double l = luminance(it.key());
        if (std::abs(l - back) > std::abs(ink - back))
            ink = l;
    }
    const double light = std::max(ink, back);
    const double dark = std::min(ink, back);
    return (light + 0.05) / (dark + 0.05);
}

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

LightDesktop::~LightDesktop()
{
    QApplication::setPalette(m_before);
}

namespace {

// The pixels of the part of `widget` that shows (a parent may cut it);
// empty when too little of it shows to judge.
QRect shownPixels(const QWidget *window, const QWidget *widget, const QRect &part = QRect())
{
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (!part.isNull())
        shown &= part.translated(shown.topLeft());
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        shown &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    if (shown.width() < 4 || shown.height() < 4)
        return QRect();
    const qreal scale = window->devicePixelRatioF();
    return QRect(QPoint(int(shown.left() * scale), int(shown.top() * scale)), shown.size() * scale);
}

} // namespace

QList<Faint> faintTexts(QWidget *window, const QWidget *root, double minimum)
{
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
            faint.append({nameOf(label), label->text().left(60), r});
    }
    return faint;
}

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
            button->setDown(pressed);
            const double r = ratioOf(window, button);
            button->setDown(false);
            if (r > 0 && r < minimum)
                faint.append({nameOf(button) + (pressed ? QStringLiteral(" (pressed)") : QString()), button->text().left(60), r});
        }
    }
    if (judged)
        *judged = count;
    return faint;
}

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
    ASSERT_TRUE(button->isVisibleTo(window)) << where.toStdString() << ": the button does not show";
    ASSERT_FALSE(button->findChildren<QLabel *>().isEmpty()) << where.toStdString() << ": no label on the button";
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

} // namespace TextContrast
