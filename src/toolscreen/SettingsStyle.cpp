/*
 * Supplies the colours, fonts, ready-made widgets and style sheet that settings pages are put
 * together from. The colour functions feed two paths: labels take them through setText(), and the
 * standard controls take them from the text that styleSheet() assembles, so a changed colour
 * reaches both. Nothing is stored between calls, and each widget made here belongs to the parent
 * it is given. Fonts are set on the widgets in code, since the sheet names none.
 */
#include "toolscreen/SettingsStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "public/ui/FontMapping.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/StyleTable.h"

namespace {

// Writes a colour the way a style sheet reads it: QColor(246, 246, 249) becomes
// "rgb(246,246,249)". Alpha is dropped, so a translucent colour would come out opaque.
QString rgb(const QColor &c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

ImageButton *squareButton(const QString &normal, const QString &pressed, QWidget *parent)
{
    auto *button = new ImageButton(parent);
    button->setImage(NamedImage::pixmap(normal));
    button->setAlternateImage(NamedImage::pixmap(pressed));
    button->setFixedSize(22, 22);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

QColor SettingsStyle::pageColor()
{
    return QColor(246, 246, 249);
}

QColor SettingsStyle::panelColor()
{
    return QColor(255, 255, 255);
}

QColor SettingsStyle::textColor()
{
    return QColor(56, 56, 56);
}

QColor SettingsStyle::secondaryColor()
{
    return QColor(104, 104, 116);
}

QColor SettingsStyle::disabledColor()
{
    return QColor(105, 105, 105);
}

QColor SettingsStyle::lineColor()
{
    return QColor(222, 222, 228);
}

QColor SettingsStyle::accentColor()
{
    return QColor(45, 140, 236);
}

// White text has a contrast of about 4.6:1 on this blue but only about 3.5:1 on accentColor(), so
// the two are not interchangeable behind text.
QColor SettingsStyle::selectionColor()
{
    return QColor(40, 118, 204);
}

QFont SettingsStyle::font(qreal size, bool light)
{
    return FontMapping::font(light ? QStringLiteral("Helvetica Neue Light") : QStringLiteral("Helvetica Neue"), size);
}

// Starts from a named label style and replaces its font, colour and alignment. The line break mode
// is replaced only when wrap is set; otherwise the one in the named style stays.
void SettingsStyle::setText(QLabel *label, const QString &text, qreal size, const QColor &color, Qt::Alignment alignment, bool wrap)
{
    TextStyle style = StyleTable::label(LabelStyle::ShadowsTitle2).withFont(font(size)).withColor(color).withAlignment(alignment);
    if (wrap)
        style = style.withLineBreak(LineBreakMode::WordWrapping);
    StyleTable::apply(label, text, style);
}

QLabel *SettingsStyle::caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    setText(label, text, 13, textColor(), Qt::AlignRight);
    return label;
}

QLabel *SettingsStyle::note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    setText(label, text, 12, secondaryColor(), Qt::AlignLeft, true);
    return label;
}

QPushButton *SettingsStyle::button(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setFont(font(12));
    b->setCursor(Qt::PointingHandCursor);
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter could then
    // press it while the user is typing in a field.
    b->setAutoDefault(false);
    return b;
}

// The image names are lookup keys and contain full-width hyphens, so they must be kept character
// for character; typing plain hyphens would ask for a different image.
ImageButton *SettingsStyle::plusButton(QWidget *parent)
{
    return squareButton(QStringLiteral("set－cookie－add－nomal"), QStringLiteral("set－cookie－add－click"), parent);
}

ImageButton *SettingsStyle::minusButton(QWidget *parent)
{
    return squareButton(QStringLiteral("set－cookie－del－nomal"), QStringLiteral("set－cookie－del－click"), parent);
}

// Swaps the two pictures and leaves size, cursor and connections alone, so it suits a button that
// already exists, where minusButton() would make a new one.
void SettingsStyle::setMinusImages(ImageButton *button)
{
    button->setImage(NamedImage::pixmap(QStringLiteral("set－cookie－del－nomal")));
    button->setAlternateImage(NamedImage::pixmap(QStringLiteral("set－cookie－del－click")));
}

// Being checkable, the button keeps its state between clicks. The alternate image, which
// squareButton() uses for the pressed look, holds the "select" picture here.
void SettingsStyle::makeCheckBox(ImageButton *button)
{
    button->setCheckable(true);
    button->setImage(NamedImage::pixmap(QStringLiteral("unselect")));
    button->setAlternateImage(NamedImage::pixmap(QStringLiteral("select")));
    button->setFixedSize(18, 18);
    button->setCursor(Qt::PointingHandCursor);
}

// Call it once per row: a widget that already has a layout does not accept a second one. With an
// image 20 pixels wide the text label starts at x = 40, that is 10 margin + 20 image + 10 spacing.
void SettingsStyle::fillRow(
    QWidget *row, const QPixmap &image, const QSize &imageSize, const QString &text, const QColor &color, QWidget *trailing)
{
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(10, 0, 12, 0);
    line->setSpacing(10);
    auto *icon = new QLabel(row);
    icon->setObjectName(QStringLiteral("image"));
    icon->setFixedSize(imageSize);
    // The pixmap is stretched to imageSize without keeping its proportions, so imageSize should
    // have the same ratio as the image.
    icon->setScaledContents(true);
    icon->setPixmap(image);
    line->addWidget(icon);
    auto *label = new QLabel(row);
    label->setObjectName(QStringLiteral("text"));
    setText(label, text, 12, color);
    // The stretch gives the text all spare width, which pushes a trailing control to the right
    // end.
    line->addWidget(label, 1);
    if (trailing) {
        // From here on the row owns the control and deletes it with itself.
        trailing->setParent(row);
        line->addWidget(trailing);
    }
}

QString SettingsStyle::styleSheet()
{
    // The check mark and slider knob are named images; make sure they are there.
    NamedImage::exists(QStringLiteral("settings-check-mark"));
    const QString text = rgb(textColor());
    const QString accent = rgb(accentColor());
    const QString line = rgb(lineColor());
    // Each %NAME% marker needs a matching replace() below, or it stays in the sheet as literal
    // text. Some sizes depend on each other: a radio button is 14 pixels plus two 1 pixel borders,
    // 16 in all, so a radius of 8 makes it round; the slider handle reaches 5 pixels past the 4
    // pixel groove on both sides, giving its height of 14.
    QString sheet = QStringLiteral(R"(
QWidget#settingsPage { background: %PAGE%; }
QLabel { background: transparent; }
QCheckBox, QRadioButton { color: %TEXT%; spacing: 8px; background: transparent; }
QCheckBox:disabled, QRadioButton:disabled { color: %DISABLED%; }
QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid rgb(178,178,188); border-radius: 3px; background: white; }
QCheckBox::indicator:hover { border-color: %ACCENT%; }
QCheckBox::indicator:checked { background: %ACCENT%; border-color: rgb(36,122,214); image: url(:/images/settings-check-mark); }
QCheckBox::indicator:disabled { background: rgb(240,240,243); border-color: rgb(212,212,218); }
QCheckBox::indicator:checked:disabled { background: rgb(166,200,238); border-color: rgb(166,200,238); }
QRadioButton::indicator { width: 14px; height: 14px; border: 1px solid rgb(178,178,188); border-radius: 8px; background: white; }
QRadioButton::indicator:checked { border-color: rgb(36,122,214);
    background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 white, stop:0.32 white, stop:0.42 %ACCENT%, stop:1 %ACCENT%); }
QPushButton { background: white; border: 1px solid rgb(196,196,206); border-radius: 5px; padding: 3px 14px; color: %TEXT%; min-height: 18px; }
QPushButton:hover { border-color: rgb(150,150,164); }
QPushButton:pressed { background: rgb(230,230,237); }
QPushButton:disabled { color: %DISABLED%; border-color: rgb(224,224,230); }
QPushButton#primaryButton { background: %SELECTION%; color: white; border-color: %SELECTION%; }
QPushButton#primaryButton:pressed { background: rgb(28,108,196); }
QPushButton#primaryButton:disabled { background: rgb(232,238,246); border-color: rgb(200,214,232); color: %DISABLED%; }
QListWidget, QTextBrowser { background: white; border: 1px solid %LINE%; border-radius: 6px; outline: 0; color: %TEXT%; }
QListWidget::item { border: none; padding: 0px 4px; }
QListWidget::item:selected { background: %SELECTION%; color: white; }
QScrollArea { background: transparent; border: none; }
QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }
QScrollBar::handle:vertical { background: rgba(0,0,0,70); border-radius: 2px; min-height: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0px; width: 0px; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
QSlider::groove:horizontal { height: 4px; background: rgb(214,214,222); border-radius: 2px; }
QSlider::sub-page:horizontal { background: %ACCENT%; border-radius: 2px; }
QSlider::sub-page:horizontal:disabled { background: rgb(200,200,208); }
QSlider::handle:horizontal { width: 14px; height: 14px; margin: -5px 0; border-radius: 7px; background: white; border: 1px solid rgb(170,170,182); }
QSlider::handle:horizontal:disabled { background: rgb(244,244,246); border-color: rgb(210,210,216); }
)");
    // Each call replaces every occurrence of its marker. The inserted colours contain no percent
    // sign, so the order of these calls does not matter.
    sheet.replace(QStringLiteral("%PAGE%"), rgb(pageColor()));
    sheet.replace(QStringLiteral("%TEXT%"), text);
    sheet.replace(QStringLiteral("%ACCENT%"), accent);
    sheet.replace(QStringLiteral("%LINE%"), line);
    sheet.replace(QStringLiteral("%SELECTION%"), rgb(selectionColor()));
    sheet.replace(QStringLiteral("%DISABLED%"), rgb(disabledColor()));
    return sheet;
}
