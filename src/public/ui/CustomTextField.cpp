/*
 * Replaces the line edit's caret with one painted here: a proxy style gives the native caret no
 * width, a timer flips m_caretShown, and paintEvent draws the bar on top. The timer runs only
 * between focus in and focus out.
 */
#include "public/ui/CustomTextField.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QTimer>

namespace {

// The field draws its own insertion point, so the style draws none.
class NoCaretStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

CustomTextField::CustomTextField(QWidget *parent)
    : QLineEdit(parent)
    , m_caretColour(QColor(165, 165, 165))
{
    auto *style = new NoCaretStyle();
    // setStyle takes no ownership, so the field is made the parent that deletes the style.
    style->setParent(this);
    setStyle(style);
    m_blink = new QTimer(this);
    // The flash time covers a full on-off cycle, so 1000 ms flips every 500; the floor of 100
    // matters when it is 0.
    m_blink->setInterval(qMax(100, QApplication::cursorFlashTime() / 2));
    connect(m_blink, &QTimer::timeout, this, [this] {
        m_caretShown = !m_caretShown;
        update();
    });
}

void CustomTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_caretShown = true;
    m_blink->start();
    update();
}

void CustomTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_caretShown = false;
    m_blink->stop();
    update();
}

void CustomTextField::paintEvent(QPaintEvent *event)
{
    // The base paints first, or it would cover the caret.
    QLineEdit::paintEvent(event);
    if (!hasFocus() || !m_caretShown || hasSelectedText() || isReadOnly())
        return;
    QPainter p(this);
    const QRect caret = cursorRect();
    p.fillRect(QRect(caret.center().x(), caret.top(), 1, caret.height()), m_caretColour);
}
