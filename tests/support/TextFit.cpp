/*
 * Checks that the texts of a widget tree have the room they need. overflows() measures each
 * visible label, button and empty field's hint, places the text in its room by its alignment and
 * compares it with what the ancestors leave visible. The expect functions turn its findings into
 * non-fatal failures, at once, after waiting for the layout to settle, or at both ends of a scroll
 * area. expectDrawnWhole() takes another way: it compares the texts actually drawn in the window
 * with the part of them that shows.
 */
#include "support/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "public/ui/ImageButton.h"
#include "support/DrawnTexts.h"

namespace {

// Marks a text as cut short. It then needs a tool tip that starts with the kept part, even if the
// text was written with this character.
const QChar kEllipsis(0x2026);

// Gives a path from the root down, such as "QWidget > QLabel#title". expectFitsAtEitherEnd()
// searches this path for the name of a viewport, so the object names must stay in it.
QString describe(const QWidget *widget, const QWidget *root)
{
    QStringList path;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        QString name = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            name += QLatin1Char('#') + w->objectName();
        path.prepend(name);
        if (w == root)
            break;
    }
    return path.join(QLatin1String(" > "));
}

// The part of the rectangle (in the widget's coordinates) that its
// ancestors up to the root leave visible.
QRect visiblePart(const QWidget *widget, const QWidget *root, QRect rect)
{
    // `offset` is the widget's position in the ancestor at hand, so shifting that ancestor's
    // rectangle back by it gives widget coordinates. For a widget at x = 90 in a parent 100 wide,
    // a room of 0..49 shrinks to 0..9. The root's own rectangle cuts too.
    QPoint offset;
    for (const QWidget *w = widget; w && w != root; w = w->parentWidget()) {
        offset += w->pos();
        const QWidget *parent = w->parentWidget();
        if (!parent)
            break;
        rect &= parent->rect().translated(-offset);
    }
    return rect;
}

// The text must contain an ellipsis; callers check that first. Only the part before it is
// compared: "Long fi…" passes with the tip "Long file name".
bool elidedWithTooltip(const QString &text, const QString &toolTip)
{
    const QString kept = text.left(text.indexOf(kEllipsis)).trimmed();
    return !toolTip.isEmpty() && toolTip.startsWith(kept);
}

// Width of the longest line and height of the lines laid out at `width`.
QSize wrapped(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks between words only, so a single word wider than `width` keeps its full natural width
    // and shows up as too wide.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the next createLine(), since it decides where the following
        // line starts.
        line.setLineWidth(width);
        widest = qMax(widest, line.naturalTextWidth());
        height += line.height();
    }
    layout.endLayout();
    return QSize(qCeil(widest), qCeil(height));
}

// Explicit line breaks are kept, so the widest line counts, not the sum.
int singleLineWidth(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// What the measuring functions hand to overflows(). A needed height of 0 means that the height is
// not judged.
struct Measure
{
    QString text;
    QSize needed; // width, and height where it matters (wrapped text)
    QRect room; // where the text may go, in the widget's coordinates
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Returns false, leaving `m` untouched, for a label without text, such as one that holds only a
// picture.
bool measureLabel(const QLabel *label, Measure *m)
{
    if (label->text().isEmpty())
        return false;
    // Follows QLabel's own choice: automatic format counts as rich when the text looks like
    // markup. Measured as plain text, the tags would add to the width.
    const bool rich = label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    // A negative indent, which is QLabel's default, counts as none.
    int indent = label->indent() > 0 ? label->indent() : 0;
    m->room = label->contentsRect().adjusted(label->margin() + indent, label->margin(), -label->margin(), -label->margin());
    m->alignment = label->alignment();
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        // A text document has a margin of its own, which would be added to the needed size.
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        m->text = document.toPlainText();
        if (label->wordWrap()) {
            // The width must be set before the sizes are read, as it decides how the lines wrap.
            document.setTextWidth(m->room.width());
            m->needed = QSize(qCeil(document.idealWidth()), qCeil(document.size().height()));
        } else {
            m->needed = QSize(qCeil(document.idealWidth()), 0);
        }
        return true;
    }
    m->text = label->text();
    if (label->wordWrap())
        m->needed = wrapped(m->text, label->font(), m->room.width());
    else
        m->needed = QSize(singleLineWidth(m->text, label->font()), 0);
    return true;
}

bool measureButton(const QAbstractButton *button, Measure *m)
{
    if (button->text().isEmpty())
        return false;
    m->text = button->text();
    // The icon's width plus a gap of 4, added to the title of an image button. Standard buttons
    // have theirs in the size hint.
    const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    if (qobject_cast<const ImageButton *>(button)) {
        // ImageButton draws its title two points in from either side.
        m->room = button->rect().adjusted(2, 0, -2, 0);
        m->alignment = static_cast<const ImageButton *>(button)->titleAlignment();
        m->needed = QSize(singleLineWidth(m->text, button->font()) + iconWidth, 0);
        return true;
    }
    // A tool button that opens its menu at once draws the menu's arrow at
    // its right edge over the centred text: the text and the arrow must fit
    // side by side.
    if (auto *tool = qobject_cast<const QToolButton *>(button); tool && tool->menu() && tool->popupMode() == QToolButton::InstantPopup
        && (tool->toolButtonStyle() == Qt::ToolButtonTextOnly || tool->icon().isNull())) {
        const int arrow = tool->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, tool);
        m->room = button->rect();
        m->alignment = Qt::AlignLeft;
        // The text is centred, so keeping it clear of the arrow on the right takes the same space
        // on the left. A text of 60 with an arrow of 12 needs 84.
        m->needed = QSize(singleLineWidth(m->text, button->font()) + 2 * arrow, 0);
        return true;
    }
    // Standard buttons: their own size hint holds frame, indicator and margins.
    m->room = button->rect();
    m->alignment = Qt::AlignLeft;
    // The whole button is compared with its hint, so one squeezed to 80 px with a hint of 92 is
    // reported even if its bare text would fit.
    m->needed = QSize(button->sizeHint().width(), 0);
    return true;
}

// An empty field's hint is read in place of a text: it must fit the field's
// text area (the frame, the text margins and the field's own 2-pixel inset).
bool measureHint(const QLineEdit *field, Measure *m)
{
    if (!field->text().isEmpty() || field->placeholderText().isEmpty())
        return false;
    QStyleOptionFrame option;
    option.initFrom(field);
    // initFrom() fills in only the general state and rectangle; the style needs the frame width as
    // well to find the text area.
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    const QMargins margins = field->textMargins();
    m->room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).marginsRemoved(margins).adjusted(2, 0, -2, 0);
    m->text = field->placeholderText();
    m->alignment = field->alignment();
    m->needed = QSize(singleLineWidth(m->text, field->font()), 0);
    return true;
}

} // namespace

namespace TextFit {

// Returns one entry for each text that is cut or does not fit, in the widgets' order, and changes
// nothing.
QList<Overflow> overflows(const QWidget *root)
{
    QList<Overflow> found;
    QList<const QWidget *> widgets{root};
    for (QWidget *child : root->findChildren<QWidget *>())
        widgets.append(child);
    for (const QWidget *widget : std::as_const(widgets)) {
        // The root must really be on screen to be measured itself. Its descendants only need not
        // be hidden below it, so they are measured even when the root is not shown.
        if (!(widget == root ? root->isVisible() : widget->isVisibleTo(root)))
            continue;
        Measure m;
        bool measured = false;
        if (auto *label = qobject_cast<const QLabel *>(widget))
            measured = measureLabel(label, &m);
        else if (auto *button = qobject_cast<const QAbstractButton *>(widget))
            measured = measureButton(button, &m);
        else if (auto *field = qobject_cast<const QLineEdit *>(widget))
            measured = measureHint(field, &m);
        if (!measured)
            continue;

        // A cut text with no fitting tip is reported whatever its width. One with such a tip still
        // has to fit as it stands.
        if (m.text.contains(kEllipsis) && !elidedWithTooltip(m.text, widget->toolTip())) {
            found.append({describe(widget, root), m.text, m.needed.width(), m.room.width()});
            continue;
        }
        // Where the text lies in its room, then what of that is visible.
        int x = m.room.left();
        // QRect::right() is the last pixel inside, hence the + 1: in a room of 0..99, a text of 30
        // starts at 70 when right-aligned and at 35 when centred. A centred text of 120 starts at
        // -10 and sticks out on both sides.
        if (m.alignment & Qt::AlignRight)
            x = m.room.right() + 1 - m.needed.width();
        else if (m.alignment & Qt::AlignHCenter)
            x = m.room.left() + (m.room.width() - m.needed.width()) / 2;
        const QRect visible = visiblePart(widget, root, m.room);
        const int left = qMax(visible.left(), m.room.left());
        const int right = qMin(visible.right(), m.room.right());
        // Nothing visible gives 0, never a negative width; expectFitsAtEitherEnd() relies on that
        // 0 to know a text scrolled out of view.
        const int available = qMax(0, right - left + 1);
        // One pixel of slack for rounding of fractional advances.
        const bool tooWide = x < left - 1 || x + m.needed.width() > right + 2;
        // The height is held against the label's own room, not against the visible part, so a
        // wrapped text partly cut by an ancestor is not too high.
        const bool tooHigh = m.needed.height() > 0 && m.needed.height() > m.room.height() + 1;
        if (tooWide || tooHigh)
            found.append({describe(widget, root), m.text, m.needed.width(), available});
    }
    return found;
}

void expectFits(const QWidget *root, const QString &where)
{
    for (const Overflow &o : overflows(root)) {
        ADD_FAILURE() << where.toStdString() << ": \"" << o.text.toStdString() << "\" needs " << o.needed << " px, has " << o.available
                      << " px in " << o.widget.toStdString();
    }
}

void expectFitsWhenSettled(const QWidget *root, const QString &where, int ms)
{
    // Pending layouts first, so a text is never judged at a stale size.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Measures again and again while events run, and returns as soon as all fits. When the time is
    // up, the last call measures once more and reports what still overflows.
    if (QTest::qWaitFor([root] { return overflows(root).isEmpty(); }, ms))
        return;
    expectFits(root, where);
}

// Checks the tree scrolled to the top and to the bottom, and leaves the area at its maximum.
void expectFitsAtEitherEnd(const QWidget *root, QScrollArea *area, const QString &where)
{
    QScrollBar *bar = area->verticalScrollBar();
    for (const int end : {bar->minimum(), bar->maximum()}) {
        bar->setValue(end);
        QCoreApplication::processEvents();
        for (const Overflow &cut : overflows(root)) {
            // A text scrolled out of view has no visible room and would be reported as too wide.
            // It is excused only when it lies inside a scroll area's viewport; one that is partly
            // cut sideways still fails.
            const bool scrolledAway = cut.available == 0 && cut.widget.contains(QLatin1String("qt_scrollarea_viewport"));
            if (!scrolledAway)
                ADD_FAILURE() << where.toStdString() << ": \"" << cut.text.toStdString() << "\" needs " << cut.needed << " px, has "
                              << cut.available << " px in " << cut.widget.toStdString();
        }
    }
}

// Returns how many texts were found on the widget, so a caller can tell "all whole" from "nothing
// drawn there".
int expectDrawnWhole(QWidget *window, const QWidget *widget, const QString &where)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // A text belongs to the widget when the centre of its box lies in this area, so one whose ends
    // stick out is still looked at.
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    int looked = 0;
    for (const DrawnTexts::Text &text : DrawnTexts::of(window)) {
        if (!area.contains(text.box.center()))
            continue;
        ++looked;
        // One pixel of slack for the rounding of fractional advances.
        const bool clipped = text.shown.left() > text.box.left() + 1 || text.shown.right() < text.box.right() - 1;
        // Only the left and right edges count: a box of 10..109 that shows 10..89 is clipped, as
        // 89 is less than 108.
        if (clipped) {
            ADD_FAILURE() << where.toStdString() << ": \"" << text.text.toStdString() << "\" is drawn " << text.box.width()
                          << " px wide and shows " << text.shown.width() << " px of it in " << describe(widget, window).toStdString();
        }
        // The tip is read from `widget` itself, so a text drawn by one of its children needs the
        // tip on `widget` too.
        if (text.text.contains(kEllipsis) && !elidedWithTooltip(text.text, widget->toolTip())) {
            ADD_FAILURE() << where.toStdString() << ": \"" << text.text.toStdString() << "\" is cut with no tip holding the whole text in "
                          << describe(widget, window).toStdString();
        }
    }
    return looked;
}

} // namespace TextFit
