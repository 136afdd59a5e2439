#include "public/ui/AppStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "platform/UserDefaults.h"
#include "public/ui/ColorAddation.h"

namespace {

void drawRing(const QRect &rect, QPainter *painter)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ColorAddation::keyboardFocusIndicatorColor(), 1.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(rect).adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
    painter->restore();
}

} // namespace

AppStyle *AppStyle::install(QApplication &app)
{
    if (auto *style = qobject_cast<AppStyle *>(app.style()))
        return style;
    auto *style = new AppStyle(QStyleFactory::create(app.style()->name()));
    app.setStyle(style);
    return style;
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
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

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay) {
        // Read when a tool tip is about to wake, so a stored change counts at once.
        const UserDefaults &defaults = UserDefaults::standard();
        if (defaults.contains(UserDefaults::toolTipDelayKey()))
            return int(defaults.integerForKey(UserDefaults::toolTipDelayKey()));
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
