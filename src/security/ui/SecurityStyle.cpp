/*
 * Builds the labels, the two kinds of button and the bars of the security pages on top of the
 * shared JunkScreenStyle helpers, so fonts, title colour and bar padding are chosen in one place.
 * The buttons take a text key and localize it here, while label() shows its text as passed.
 */
#include "security/ui/SecurityStyle.h"

#include <QHBoxLayout>
#include <QLabel>

#include "public/ui/ImageButton.h"
#include "vc/systemjunk/JunkScreenStyle.h"

QString SecurityStyle::localized(const char *key)
{
    return JunkScreenStyle::localized(key);
}

ImageButton *SecurityStyle::primaryButton(QWidget *parent, const char *title)
{
    ImageButton *button = JunkScreenStyle::makePrimaryButton(parent);
    JunkScreenStyle::button(button, localized(title), ButtonStyle::ShadowsTitleWithCentre,
        JunkScreenStyle::face(QStringLiteral("Helvetica Neue"), 14), JunkScreenStyle::titleColor());
    return button;
}

ImageButton *SecurityStyle::secondaryButton(QWidget *parent, const char *title)
{
    ImageButton *button = JunkScreenStyle::makeSecondaryButton(parent);
    JunkScreenStyle::button(button, localized(title), ButtonStyle::ShadowsTitleWithCentre,
        JunkScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), JunkScreenStyle::titleColor());
    return button;
}

// Hands back two things: the bar as the result and its row layout through `layout`, which is
// written without a test and so must not be null. The layout belongs to the new bar; callers only
// add to it.
QWidget *SecurityStyle::bar(QWidget *parent, QHBoxLayout **layout, int height)
{
    auto *view = new QWidget(parent);
    view->setFixedHeight(height);
    JunkScreenStyle::fillBackground(view, QColor(40, 40, 46));
    *layout = new QHBoxLayout(view);
    (*layout)->setContentsMargins(20, 0, 20, 0);
    return view;
}

QLabel *SecurityStyle::label(QWidget *parent, const QString &text, qreal size, const QColor &color, bool centred)
{
    QLabel *view = JunkScreenStyle::makeLabel(parent);
    JunkScreenStyle::label(view, text, centred ? LabelStyle::ShadowsTitleCentre : LabelStyle::ShadowsTitle2,
        JunkScreenStyle::face(QStringLiteral("Helvetica Neue"), size), color);
    if (centred)
        view->setAlignment(Qt::AlignCenter);
    return view;
}
