/*
 * Dresses the shared tool screen controls for one group of screens, so that these pass just a
 * parent and a text. The button makers take an English key and translate it here, while label()
 * shows its text as given. Placing the results is left to the caller.
 */
#include "toolscreen/SecurityStyle.h"

#include <QHBoxLayout>
#include <QLabel>

#include "public/ui/ImageButton.h"
#include "toolscreen/ToolScreenStyle.h"

QString SecurityStyle::localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

ImageButton *SecurityStyle::primaryButton(QWidget *parent, const char *title)
{
    ImageButton *button = ToolScreenStyle::makePrimaryButton(parent);
    ToolScreenStyle::button(button, localized(title), ButtonStyle::ShadowsTitleWithCentre,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 14), ToolScreenStyle::titleColor());
    // Runs last because it needs the translated title and its font to be in place.
    ToolScreenStyle::widenToTitle(button);
    return button;
}

ImageButton *SecurityStyle::secondaryButton(QWidget *parent, const char *title)
{
    ImageButton *button = ToolScreenStyle::makeSecondaryButton(parent);
    ToolScreenStyle::secondaryTitle(
        button, localized(title), ButtonStyle::ShadowsTitleWithCentre, ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12));
    ToolScreenStyle::widenToTitle(button);
    return button;
}

// `layout` is written without a check, so it must point to a variable. The layout comes back empty
// and belongs to the bar; it has no margin above or below, so controls may use the full height.
QWidget *SecurityStyle::bar(QWidget *parent, QHBoxLayout **layout, int height)
{
    auto *view = new QWidget(parent);
    view->setFixedHeight(height);
    ToolScreenStyle::fillBackground(view, QColor(40, 40, 46));
    *layout = new QHBoxLayout(view);
    (*layout)->setContentsMargins(20, 0, 20, 0);
    return view;
}

QLabel *SecurityStyle::label(QWidget *parent, const QString &text, qreal size, const QColor &color, bool centred)
{
    QLabel *view = ToolScreenStyle::makeLabel(parent);
    ToolScreenStyle::label(view, text, centred ? LabelStyle::ShadowsTitleCentre : LabelStyle::ShadowsTitle2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), size), color);
    // The label style alone is not relied on for centring; the alignment is set on the widget as
    // well.
    if (centred)
        view->setAlignment(Qt::AlignCenter);
    return view;
}
