/*
 * Makes the foot bar and its buttons, leaving it to the caller to put the buttons in the bar's
 * layout.
 */
#include "toolscreen/ScreenBar.h"

#include <QHBoxLayout>

#include "public/ui/ImageButton.h"
#include "toolscreen/ToolScreenStyle.h"

QWidget *ScreenBar::make(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setFixedHeight(height);
    ToolScreenStyle::fillBackground(bar, QColor(45, 45, 51));
    auto *line = new QHBoxLayout(bar);
    // Margins of 10 above and below leave 44 of the 64 for the controls.
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(12);
    return bar;
}

ImageButton *ScreenBar::button(QWidget *parent, const char *title, bool primary, const char *objectName, int padding)
{
    ImageButton *button = primary ? ToolScreenStyle::makePrimaryButton(parent) : ToolScreenStyle::makeSecondaryButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    StyleTable::apply(button, ToolScreenStyle::localized(title),
        StyleTable::label(LabelStyle::ButtonTitle).withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), primary ? 14 : 12)));
    // Measured after the title is set. With a hint of 90 and a padding of 24, a button 100 wide
    // grows to 114; with a hint of 60 it stays at 100.
    button->setFixedWidth(qMax(button->width(), button->sizeHint().width() + padding));
    ToolScreenStyle::widenToTitle(button);
    return button;
}
