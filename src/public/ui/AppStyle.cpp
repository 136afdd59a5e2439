#include "public/ui/AppStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include "platform/UserDefaults.h"
#include "public/ui/ColorAddation.h"

namespace {

// Two pixels wide: the white ring, and inside it a dark edge, so the ring
// shows on a white button as on a dark one.
void drawRing(const QRect &rect, QPainter *painter)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(ColorAddation::keyboardFocusIndicatorColor(), 1));
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    painter->setPen(QPen(ColorAddation::keyboardFocusEdgeColor(), 1));
    painter->drawRoundedRect(QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5), 1.5, 1.5);
    painter->restore();
}

// Where a focused control's ring goes. A push or tool button's ring runs
// along its own edge, in the margin around its title, never over the
// title's first and last columns where the styles put it (a style sheet's
// ring hugs the text of a button sized to it).
QRect ringRect(const QStyleOption *option, const QWidget *widget)
{
    if (qobject_cast<const QPushButton *>(widget) || qobject_cast<const QToolButton *>(widget))
        return widget->rect();
    return option->rect;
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
        drawRing(ringRect(option, widget), painter);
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
        drawRing(option->rect, painter);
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
