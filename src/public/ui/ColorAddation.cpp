#include "public/ui/ColorAddation.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Draws every focus ring, including the one of a focused text field, in the
// application's focus colour instead of one derived from the selection colour.
class FocusRingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override
    {
        if (element == PE_FrameFocusRect) {
            drawRing(option->rect.adjusted(0, 0, -1, -1), painter);
            return;
        }
        if ((element == PE_PanelLineEdit || element == PE_FrameLineEdit) && (option->state & State_HasFocus)) {
            QStyleOption *copy = nullptr;
            if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option))
                copy = new QStyleOptionFrame(*frame);
            else
                copy = new QStyleOption(*option);
            copy->state &= ~State_HasFocus;
            QProxyStyle::drawPrimitive(element, copy, painter, widget);
            delete copy;
            drawRing(option->rect.adjusted(0, 0, -1, -1), painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static void drawRing(const QRect &rect, QPainter *painter)
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ColorAddation::keyboardFocusIndicatorColor(), 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(rect).adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
        painter->restore();
    }
};

} // namespace

QColor ColorAddation::colorWithValue(float v)
{
    return QColor::fromRgbF(v / 255.0f, v / 255.0f, v / 255.0f, 1.0f);
}

QColor ColorAddation::keyboardFocusIndicatorColor()
{
    return Qt::white;
}

QColor ColorAddation::disabledControlTextColor()
{
    return colorWithValue(105);
}

QColor ColorAddation::selectedTextBackgroundColor()
{
    return colorWithValue(120);
}

QColor ColorAddation::selectedTextColor()
{
    return Qt::white;
}

void ColorAddation::installSystemColors(QApplication &app)
{
    QPalette palette = QApplication::palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, selectedTextBackgroundColor());
        palette.setColor(group, QPalette::HighlightedText, selectedTextColor());
    }
    palette.setColor(QPalette::Disabled, QPalette::Highlight, selectedTextBackgroundColor());
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, selectedTextColor());
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, disabledControlTextColor());
    if (!dynamic_cast<FocusRingStyle *>(app.style()))
        app.setStyle(new FocusRingStyle(QStyleFactory::create(app.style()->name())));
    QApplication::setPalette(palette);
}

QColor colorWithRGBA(int red, int green, int blue, float alpha)
{
    return QColor::fromRgbF(red / 255.0f, green / 255.0f, blue / 255.0f, alpha);
}
