/*
 * Keeps the fixed label and button styles in two tables and installs a text with a style into a
 * widget. An enum value is the index of its row, so enum order and row order must change together.
 * apply() chooses a branch by widget type, which writes font, colours, alignment and text, and
 * then stores the style in a dynamic property that applied() reads back. A truncating label style
 * also leaves a child object on the label that cuts the text again when the width or font changes;
 * the next style removes it first.
 */
#include "public/ui/StyleTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "public/ui/FontMapping.h"
#include "public/ui/ImageButton.h"

namespace {

QColor grey(int level)
{
    return QColor(level, level, level);
}

// An attribute passed as none stays unset, and the default is chosen only when the style is
// applied. The line break and the alternate title flag have no parameter here and keep the initial
// values of TextStyle.
TextStyle style(std::optional<Qt::Alignment> alignment, std::optional<QFont> font, std::optional<QColor> color, std::optional<int> kern)
{
    TextStyle s;
    s.alignment = alignment;
    s.font = font;
    s.color = color;
    s.kern = kern;
    return s;
}

// Horizontal flags only: labels and line edits keep their own vertical alignment when a style is
// applied.
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight;
const std::nullopt_t none = std::nullopt;

QFont face(const char *name, int size)
{
    return FontMapping::font(QString::fromLatin1(name), size);
}

// Built on each call, so the fonts follow the interface language.
QList<StyleRow> labelRows()
{
    // In the order of LabelStyle.
    const QList<StyleRow> rows = {
        {QStringLiteral("setKernString:"), style(none, none, none, 2), NoArgument},
        {QStringLiteral("setKernString2:"), style(none, none, none, 1), NoArgument},
        {QStringLiteral("setKernStringWithCenter:"), style(kCentre, none, none, 1), NoArgument},
        {QStringLiteral("setKernStringWithCenter:color:"), style(kCentre, none, none, 1), ColorArgument},
        {QStringLiteral("setKernStringWithCenter2:"), style(kCentre, none, none, 4), NoArgument},
        {QStringLiteral("setKernStringWithCenter2:size:"), style(kCentre, none, none, none), KernArgument},
        {QStringLiteral("setKernStringWithRight:"), style(kRight, none, none, 2), NoArgument},
        {QStringLiteral("setKernStringWithRight2:"), style(kRight, none, none, 1), NoArgument},
        {QStringLiteral("setButtonTitle:"), style(kCentre, face("Helvetica Neue Light", 12), grey(239), 2), NoArgument},
        {QStringLiteral("setButtonTitle2:"), style(kCentre, face("Helvetica Neue Thin", 17), grey(230), 2), NoArgument},
        {QStringLiteral("setButtonTitleWithFont:font:"), style(kCentre, none, grey(239), 2), FontArgument},
        {QStringLiteral("setShadowsTitle:"), style(none, none, none, 2), NoArgument},
        {QStringLiteral("setShadowsTitle2:"), style(none, none, none, none), NoArgument},
        {QStringLiteral("setShadowsTitleCentre:"), style(kCentre, none, none, none), NoArgument},
        {QStringLiteral("setShadowsTitleCentre2:"), style(kCentre, none, none, none), NoArgument},
        {QStringLiteral("setShadowsTitleGuide:"), style(kCentre, none, none, none), NoArgument},
        {QStringLiteral("setShadowsTitleWithCentre:"), style(kCentre, none, none, none), NoArgument},
        {QStringLiteral("setShadowsTitleWithCentre5:"), style(kCentre, none, none, none), NoArgument},
        {QStringLiteral("setShadowsTitleCentre7:"), style(kCentre, none, grey(202), none), NoArgument},
        {QStringLiteral("setShadowsTitleCentre8:"), style(kCentre, none, grey(166), none), NoArgument},
        {QStringLiteral("setShadowsTitleForLeft:"), style(kCentre, none, QColor(147, 147, 157), none), NoArgument},
        {QStringLiteral("setShadowsTitleForRight:"), style(kCentre, none, QColor(160, 160, 176), none), NoArgument},
        {QStringLiteral("setShadowsTitleForLeftSelect:"), style(kCentre, none, grey(234), none), NoArgument},
        {QStringLiteral("setShadowsTitleForRightSelect:"), style(kCentre, none, QColor(74, 220, 191), none), NoArgument},
        {QStringLiteral("setShadowsReportForLeft:"), style(kRight, none, grey(156), none), NoArgument},
        // The sort box's titles on its white panel and pale blue hover: 4.5:1 and more.
        {QStringLiteral("setShadowsTitleWithSort:"), style(none, none, grey(105), none), NoArgument},
        {QStringLiteral("setSizeWithColor:color:"), style(kRight, none, none, none), ColorArgument},
        {QStringLiteral("setShadowsTitleWithColor:color:"), style(kCentre, none, none, none), ColorArgument},
        {QStringLiteral("setShadowsTitleWithOK:color:"), style(none, none, none, none), ColorArgument},
        {QStringLiteral("setShadowsTitleWithAttribute:aligment:lineBreak:color:"), style(none, none, none, none),
            AlignmentArgument | LineBreakArgument | ColorArgument},
    };
    return rows;
}

QList<StyleRow> buttonRows()
{
    // In the order of ButtonStyle.
    const QList<StyleRow> rows = [] {
        // Filled inside a lambda so that one row can still be changed before the list becomes
        // const.
        QList<StyleRow> r = {
            {QStringLiteral("setAlternateTitleWithColor:color:font:"), style(kCentre, none, none, none), ColorArgument | FontArgument},
            {QStringLiteral("setTitleWithColor:color:font:"), style(kCentre, none, none, none), ColorArgument | FontArgument},
            {QStringLiteral("setTitleWithColor:withTextColor:"), style(kCentre, FontMapping::systemFont(13), none, none), ColorArgument},
            {QStringLiteral("setCleanWithColor2:withTextColor:"), style(kCentre, face("Helvetica Neue Thin", 19), none, none),
                ColorArgument},
            {QStringLiteral("setShadowsTitle:"), style(kCentre, face("Lucida Grande", 14), grey(202), none), NoArgument},
            {QStringLiteral("setShadowsTitleWithCentre:"), style(kCentre, face("Lucida Grande", 17), grey(239), none), NoArgument},
            {QStringLiteral("setShadowsTitleWithCentre2:"), style(kCentre, face("Lucida Grande", 14), grey(224), none), NoArgument},
            {QStringLiteral("setShadowsTitleWithDisable:"), style(kCentre, face("Lucida Grande", 14), grey(40), none), NoArgument},
            {QStringLiteral("setShadowsTitleForDup:"), style(kCentre, face("Lucida Grande", 12), grey(202), none), NoArgument},
            {QStringLiteral("setShadowsTitleWithSort:"), style(kCentre, none, grey(105), none), NoArgument},
            {QStringLiteral("setShadowsTitleWithLeft:"), style(none, none, grey(169), none), NoArgument},
        };
        // style() cannot set this flag. On row 0 it makes applyToButton() write the alternate
        // title and leave the main one alone, so this row must stay first.
        r[0].style.alternateTitle = true;
        return r;
    }();
    return rows;
}

// The main and the alternate style are recorded under separate names, so installing one does not
// overwrite the record of the other.
const char *const kStyleProperty = "moravelTextStyle";
const char *const kAlternateStyleProperty = "moravelAlternateTextStyle";
// Holds the label's word wrap from before its first style, for styles that name no line break.
const char *const kOwnWrapProperty = "moravelOwnWordWrap";

// Keeps a truncated label's text cut to its current width.
class LabelTruncation : public QObject
{
public:
    // The label owns this object as its parent. The object name is what dropTruncation() searches
    // for, because the class has no Q_OBJECT and cannot be found by its type.
    LabelTruncation(QLabel *label, const QString &text, Qt::TextElideMode mode)
        : QObject(label)
        , m_label(label)
        , m_text(text)
        , m_mode(mode)
    {
        setObjectName(QStringLiteral("moravelLabelTruncation"));
        label->installEventFilter(this);
        refresh();
    }

    // Cuts from the full text each time, so a label that grows wider gets its hidden characters
    // back. The width is held at 0 or more because large margins can make the contents rectangle
    // negative.
    void refresh() { m_label->setText(m_label->fontMetrics().elidedText(m_text, m_mode, qMax(0, m_label->contentsRect().width()))); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Geometry and font already have their new values when these events arrive, so refresh()
        // measures the current state.
        if (watched == m_label && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
            refresh();
        // The event is passed on, so the label still does its own resize and font handling.
        return false;
    }

private:
    QLabel *m_label;
    // The uncut text. It must be kept here because the label itself may hold only the shortened
    // form.
    QString m_text;
    Qt::TextElideMode m_mode;
};

// Has to run before a label gets new content: a helper left behind would put its old text back at
// the next resize or font change. Deleting at once, not later, also means the name matches at most
// one helper.
void dropTruncation(QLabel *label)
{
    if (auto *old = label->findChild<QObject *>(QStringLiteral("moravelLabelTruncation"), Qt::FindDirectChildrenOnly)) {
        label->removeEventFilter(old);
        delete old;
    }
}

QFont fontFor(const TextStyle &style)
{
    // Spacing is set even without a kern, so 0 clears any letter spacing the chosen font brought
    // along. A kern of 2 adds two pixels after each letter.
    QFont font = style.font.value_or(FontMapping::defaultTextFont());
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.kern.value_or(0));
    return font;
}

// Text colour roles set for every colour group, from the style or from the application.
void setTextColor(QWidget *control, const std::optional<QColor> &color, std::initializer_list<QPalette::ColorRole> roles)
{
    QPalette palette = control->palette();
    // Without a colour in the style, the application's colours for this kind of widget are written
    // back; otherwise the colour of an earlier style would remain.
    const QPalette base = QApplication::palette(control);
    for (const QPalette::ColorRole role : roles) {
        // A style colour is the same in all three groups, so disabling the control does not change
        // it. The application's colours are copied group by group and keep their disabled shade.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, role, color ? *color : base.color(group, role));
    }
    control->setPalette(palette);
}

Qt::Alignment horizontal(const TextStyle &style)
{
    // Vertical bits are masked out so that callers can combine the result with the widget's own:
    // AlignCenter becomes AlignHCenter, and an unset alignment becomes AlignLeft.
    return style.alignment.value_or(Qt::AlignLeft) & Qt::AlignHorizontal_Mask;
}

void applyToLabel(QLabel *label, const QString &text, const TextStyle &style)
{
    // Comes before setFont(), whose FontChange event would make an old helper write its text
    // again.
    dropTruncation(label);
    // Recorded once, at the first style, because the line break modes below overwrite the wrap
    // setting. A wrapping label that gets a Clipping style and then one without a line break wraps
    // again.
    if (!label->property(kOwnWrapProperty).isValid())
        label->setProperty(kOwnWrapProperty, label->wordWrap());
    // Text containing markup, such as "<b>", is shown literally, and shortening cannot cut through
    // a tag.
    label->setTextFormat(Qt::PlainText);
    label->setFont(fontFor(style));
    setTextColor(label, style.color, {QPalette::WindowText, QPalette::Text});
    // Only the horizontal part is replaced: AlignVCenter with AlignRight, given a centred style,
    // becomes AlignVCenter with AlignHCenter.
    label->setAlignment((label->alignment() & Qt::AlignVertical_Mask) | horizontal(style));

    // The fallback merely gives mode a value; a style without a line break returns before the
    // switch.
    const LineBreakMode mode = style.lineBreak.value_or(LineBreakMode::Clipping);
    if (!style.lineBreak) {
        label->setWordWrap(label->property(kOwnWrapProperty).toBool());
        label->setText(text);
        return;
    }
    switch (mode) {
    // QLabel has a single wrap switch, so both wrapping modes set it.
    case LineBreakMode::WordWrapping:
    case LineBreakMode::CharWrapping:
        label->setWordWrap(true);
        label->setText(text);
        break;
    case LineBreakMode::Clipping:
        label->setWordWrap(false);
        label->setText(text);
        break;
    case LineBreakMode::TruncatingHead:
    case LineBreakMode::TruncatingTail:
    case LineBreakMode::TruncatingMiddle:
        label->setWordWrap(false);
        // No setText() here: the constructor sets the shortened text, and the label deletes the
        // helper.
        new LabelTruncation(label, text,
            mode == LineBreakMode::TruncatingHead       ? Qt::ElideLeft
                : mode == LineBreakMode::TruncatingTail ? Qt::ElideRight
                                                        : Qt::ElideMiddle);
        break;
    }
}

void applyToButton(QAbstractButton *button, const QString &text, const TextStyle &style)
{
    auto *imageButton = qobject_cast<ImageButton *>(button);
    // Returns before the main title's font, palette and text are touched, so both titles can be
    // styled independently and in either order.
    if (style.alternateTitle) {
        if (imageButton) {
            imageButton->setAlternateTitle(text);
            imageButton->setAlternateTitleFont(fontFor(style));
            // A style without a colour passes an invalid QColor.
            imageButton->setAlternateTitleColor(style.color.value_or(QColor()));
        } else {
            // Other buttons have no second title, so just the text is kept, without font or
            // colour.
            button->setProperty("alternateTitle", text);
        }
        return;
    }
    button->setFont(fontFor(style));
    setTextColor(button, style.color, {QPalette::ButtonText, QPalette::WindowText});
    // Plain buttons have no title alignment to set. The default here is centred, while labels and
    // line edits default to left.
    if (imageButton)
        imageButton->setTitleAlignment(style.alignment.value_or(Qt::AlignHCenter));
    button->setText(text);
}

// The style's line break and alternate title flag are not used for a line edit.
void applyToLineEdit(QLineEdit *field, const QString &text, const TextStyle &style)
{
    field->setFont(fontFor(style));
    setTextColor(field, style.color, {QPalette::Text});
    field->setAlignment((field->alignment() & Qt::AlignVertical_Mask) | horizontal(style));
    field->setText(text);
}

} // namespace

StyleRow StyleTable::row(LabelStyle style)
{
    // The index must be in range, since at() checks it only by assertion. KernStringWithRight is 6
    // and gives the row "setKernStringWithRight:", aligned right with a kern of 2. Attributes
    // named in the row's arguments are for the caller to fill in; apply() does not see those
    // flags.
    return labelRows().at(int(style));
}

StyleRow StyleTable::row(ButtonStyle style)
{
    // ButtonStyle::ShadowsTitle is 4 and gives Lucida Grande 14 in grey 202.
    return buttonRows().at(int(style));
}

int StyleTable::labelStyleCount()
{
    // Counts table rows, not enum values, so a difference between the two shows up here.
    return int(labelRows().size());
}

int StyleTable::buttonStyleCount()
{
    return int(buttonRows().size());
}

void StyleTable::apply(QWidget *control, const QString &text, const TextStyle &style)
{
    // A null control is ignored, and an unsupported widget type returns below before anything is
    // recorded.
    if (!control)
        return;
    if (auto *label = qobject_cast<QLabel *>(control))
        applyToLabel(label, text, style);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        applyToButton(button, text, style);
    else if (auto *field = qobject_cast<QLineEdit *>(control))
        applyToLineEdit(field, text, style);
    else
        return;
    // Stores the style as passed in: attributes left unset stay unset and are not replaced by the
    // defaults used for drawing.
    control->setProperty(style.alternateTitle ? kAlternateStyleProperty : kStyleProperty, QVariant::fromValue(style));
}

std::optional<TextStyle> StyleTable::applied(const QWidget *control, bool alternateTitle)
{
    if (!control)
        return std::nullopt;
    const QVariant value = control->property(alternateTitle ? kAlternateStyleProperty : kStyleProperty);
    // A control that was never styled, or styled only for the other title, has no such property
    // and gives nullopt.
    if (!value.isValid())
        return std::nullopt;
    return value.value<TextStyle>();
}
