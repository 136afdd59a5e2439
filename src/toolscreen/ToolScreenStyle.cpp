/*
 * Applies the tool screens' look to labels, buttons and plain views. Text setters take a named
 * style from StyleTable, fill in what it leaves open and hand the result back to StyleTable;
 * attributed text takes a separate path and becomes HTML. The button makers set pictures and a
 * starting size, after which the width helpers can stretch both to fit a title. Eliding keeps the
 * full text outside the label, because the label itself holds the shortened form.
 */
#include "toolscreen/ToolScreenStyle.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QPainter>

#include "public/AttributedText.h"
#include "public/LanguageSetting.h"
#include "public/ui/FontMapping.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageDrawing.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ViewTag.h"

namespace {

// A named style that leaves the face or the colour open takes the given one.
TextStyle completed(TextStyle style, const QFont &font, const QColor &color)
{
    // The style's own font and colour win; the arguments are fallbacks, so a font passed to
    // label() or button() has no effect when the style already names one.
    if (!style.font)
        style = style.withFont(font);
    if (!style.color)
        style = style.withColor(color);
    return style;
}

} // namespace

// The English text is itself the lookup key, so editing a literal at a call site also changes
// which translation is found.
QString ToolScreenStyle::localized(const char *englishKey)
{
    return LanguageSetting::localizedString(QString::fromUtf8(englishKey));
}

QFont ToolScreenStyle::face(const QString &name, qreal size)
{
    return FontMapping::font(name, size);
}

void ToolScreenStyle::label(QLabel *label, const QString &text, LabelStyle style, const QFont &font, const QColor &color)
{
    StyleTable::apply(label, text, completed(StyleTable::label(style), font, color));
}

void ToolScreenStyle::button(QAbstractButton *button, const QString &text, ButtonStyle style, const QFont &font, const QColor &color)
{
    StyleTable::apply(button, text, completed(StyleTable::button(style), font, color));
}

void ToolScreenStyle::secondaryTitle(QAbstractButton *button, const QString &text, ButtonStyle style, const QFont &font)
{
    // Setting the colour before completed() makes it override the one in the named style; passed
    // as a fallback alone it could lose to that colour.
    StyleTable::apply(button, text, completed(StyleTable::button(style).withColor(titleColor()), font, titleColor()));
}

void ToolScreenStyle::setAttributedText(QLabel *label, const AttributedText &text)
{
    // Rich text would look the face names up as they stand; map them first.
    QString html;
    // Alignment belongs to the whole label, so the attributes at the first character decide it for
    // all runs. The vertical part of the label's alignment is kept.
    const AttributedText::Attributes first = text.attributesAt(0);
    if (first.alignment == AttributedText::Alignment::Right)
        label->setAlignment((label->alignment() & Qt::AlignVertical_Mask) | Qt::AlignRight);
    else if (first.alignment == AttributedText::Alignment::Center)
        label->setAlignment((label->alignment() & Qt::AlignVertical_Mask) | Qt::AlignHCenter);
    else
        label->setAlignment((label->alignment() & Qt::AlignVertical_Mask) | Qt::AlignLeft);
    for (const AttributedText::Run &run : text.runs()) {
        QStringList style;
        if (run.attributes.font) {
            const QFont font = FontMapping::font(run.attributes.font->family, run.attributes.font->pointSize);
            // Single quotes hold names with spaces together without ending the double-quoted style
            // attribute they are placed in.
            QStringList families;
            for (const QString &family : font.families())
                families << QStringLiteral("'%1'").arg(family);
            style << QStringLiteral("font-family:%1").arg(families.join(QLatin1Char(',')));
            // pixelSize() is -1 for a font sized in points, so this relies on FontMapping::font()
            // returning one sized in pixels.
            style << QStringLiteral("font-size:%1px").arg(font.pixelSize());
            // A face name that says its weight ("... UltraLight") wins over the run's weight.
            const QFont::Weight named = FontMapping::weightOf(run.attributes.font->family);
            // A result of Normal counts as no weight in the name, and the run's own weight is
            // used.
            style << QStringLiteral("font-weight:%1").arg(named != QFont::Normal ? int(named) : run.attributes.font->weight);
        }
        if (run.attributes.color) {
            // Red, green and blue are fractions scaled to 0-255, so 0.5 becomes 128; alpha is
            // passed on unscaled.
            const AttributedText::Color &c = *run.attributes.color;
            style << QStringLiteral("color:rgba(%1,%2,%3,%4)")
                         .arg(qRound(c.red * 255))
                         .arg(qRound(c.green * 255))
                         .arg(qRound(c.blue * 255))
                         .arg(c.alpha);
        }
        if (run.attributes.kern)
            style << QStringLiteral("letter-spacing:%1px").arg(*run.attributes.kern);
        // Escaping comes first, or the ampersand of each &nbsp; would be escaped too. HTML
        // collapses repeated spaces, so they are made non-breaking, which also stops the text from
        // wrapping at them: "a  <b" becomes "a&nbsp;&nbsp;&lt;b".
        const QString part = text.text().mid(run.start, run.length).toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
        html += QStringLiteral("<span style=\"%1\">%2</span>").arg(style.join(QLatin1Char(';')), part);
    }
    label->setTextFormat(Qt::RichText);
    label->setText(html);
}

void ToolScreenStyle::fillBackground(QWidget *view, const QColor &color)
{
    // A plain child widget does not paint its palette's window colour unless this is on. The
    // palette is copied and changed in one role, so the other colours stay.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

// The caller sets the geometry. Mouse events pass through, so a line drawn over a control does not
// block clicks.
QWidget *ToolScreenStyle::makeLine(QWidget *parent, const QColor &color)
{
    auto *line = new QWidget(parent);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    fillBackground(line, color);
    return line;
}

ImageButton *ToolScreenStyle::makePrimaryButton(QWidget *parent)
{
    auto *button = makeImageButton(parent, QStringLiteral("bottom-button-primary"), QStringLiteral("bottom-button-primary-click"));
    button->setFixedSize(150, 36);
    return button;
}

ImageButton *ToolScreenStyle::makeSecondaryButton(QWidget *parent)
{
    auto *button = makeImageButton(parent, QStringLiteral("bottom-button-secondary"), QStringLiteral("bottom-button-secondary-click"));
    button->setFixedSize(120, 30);
    return button;
}

// Stretches the named pictures afresh on each call, so the result does not depend on earlier
// widths. widenToTitle() instead works from the pictures the button has now.
void ToolScreenStyle::setSecondaryWidth(ImageButton *button, int width)
{
    button->setFixedWidth(width);
    button->setImage(ImageDrawing::widened(NamedImage::pixmap(QStringLiteral("bottom-button-secondary")), width));
    button->setAlternateImage(ImageDrawing::widened(NamedImage::pixmap(QStringLiteral("bottom-button-secondary-click")), width));
}

void ToolScreenStyle::widenToTitle(ImageButton *button)
{
    // The 36 pixels are the room around the title. On a 120 pixel button a title of 70 needs 106
    // and changes nothing, while one of 100 needs 136 and widens it; the button is not made
    // narrower here.
    const int needed = button->fontMetrics().horizontalAdvance(button->text()) + 36;
    if (needed > button->width())
        button->setFixedWidth(needed);
    // The pill grows with the button, so a long title stays inside its outline.
    button->setImage(ImageDrawing::widened(button->image(), button->width()));
    button->setAlternateImage(ImageDrawing::widened(button->alternateImage(), button->width()));
}

ImageButton *ToolScreenStyle::makeImageButton(QWidget *parent, const QString &image, const QString &pressedImage)
{
    auto *button = new ImageButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setImage(NamedImage::pixmap(image));
    // Without a pressed picture the alternate image is left untouched.
    if (!pressedImage.isEmpty())
        button->setAlternateImage(NamedImage::pixmap(pressedImage));
    return button;
}

IndexButton *ToolScreenStyle::makeRowButton(QWidget *parent, const QString &image, const QString &pressedImage, int tag)
{
    auto *button = new IndexButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setImage(NamedImage::pixmap(image));
    button->setAlternateImage(NamedImage::pixmap(pressedImage));
    button->setFixedSize(24, 24);
    ViewTag::set(button, tag);
    return button;
}

QLabel *ToolScreenStyle::makeLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Clicks on the text reach the widget underneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

namespace {

// Keeps a label's whole text and cuts it to each new width.
class ElideOnResize : public QObject
{
public:
    ElideOnResize(QLabel *label, const QString &text)
        : QObject(label)
        , m_text(text)
    { }
    void setText(const QString &text) { m_text = text; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast holds because elideOnResize() installs the filter on a label. The label already
        // has its new width when the event arrives, so elide() can measure it.
        if (event->type() == QEvent::Resize)
            ToolScreenStyle::elide(static_cast<QLabel *>(watched), m_text);
        return QObject::eventFilter(watched, event);
    }

private:
    // The full text; the label's own text may already be cut and could not grow back from it.
    QString m_text;
};

} // namespace

void ToolScreenStyle::elideOnResize(QLabel *label, const QString &text)
{
    auto *filter = label->findChild<ElideOnResize *>(QString(), Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new ElideOnResize(label, text);
        label->installEventFilter(filter);
    }
    filter->setText(text);
    // Cuts at once as well, since a label that already has its final size may get no further
    // resize event.
    elide(label, text);
}

// Measures with the label's current font, so set the font first, and pass the full text each time.
// The tool tip shows the full text when something was cut and is cleared when it fits.
void ToolScreenStyle::elide(QLabel *label, const QString &text)
{
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}
