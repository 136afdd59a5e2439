/*
 * Factory functions for the page's buttons and for a wrapper around a view. Each creates its
 * widget, applies a style from the style table and hands back the raw pointer; only
 * makeButtonGroup also returns inner parts, through its pointer arguments, which must not be null.
 */
#include "ScanCode/ui/JunkPageParts.h"

#include <QLabel>
#include <QVBoxLayout>

#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/StyleTable.h"
#include "toolscreen/ToolScreenStyle.h"

QWidget *JunkPageParts::makeButtonGroup(
    QWidget *parent, ImageButton **button, QLabel **text, ImageView **icon, const QString &title, const QString &iconName)
{
    auto *group = new QWidget(parent);
    *button = ToolScreenStyle::makePrimaryButton(group);
    // The group takes the button's size, so the icon and text can be centred over it.
    group->setFixedSize((*button)->size());
    (*button)->move(0, 0);
    *text = ToolScreenStyle::makeLabel(group);
    StyleTable::apply(
        *text, title, StyleTable::label(LabelStyle::ButtonTitle).withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 14)));
    (*text)->setAlignment(Qt::AlignCenter);
    *icon = new ImageView(group);
    (*icon)->setAttribute(Qt::WA_TransparentForMouseEvents);
    (*icon)->setImageNamed(iconName);
    // Measured only after the title and font are applied, since both decide the width.
    const int textWidth = (*text)->sizeHint().width();
    const int iconSide = 16;
    const int total = iconSide + 8 + textWidth;
    // Icon, gap and text are centred as one: in a 160 wide group with 60 of text the total is 84,
    // the icon starts at 38 and the text at 62.
    const int x = (group->width() - total) / 2;
    (*icon)->setGeometry(x, (group->height() - iconSide) / 2, iconSide, iconSide);
    (*text)->setGeometry(x + iconSide + 8, 0, textWidth, group->height());
    return group;
}

ImageButton *JunkPageParts::makeTitledButton(QWidget *parent, const QString &title)
{
    ImageButton *button = ToolScreenStyle::makeSecondaryButton(parent);
    StyleTable::apply(
        button, title, StyleTable::label(LabelStyle::ButtonTitle).withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12)));
    return button;
}

ImageButton *JunkPageParts::makeRestartButton(QWidget *parent, const QString &title)
{
    ImageButton *button = makeTitledButton(parent, title);
    // Applied over the style makeTitledButton has just set, so this one has the last word on font,
    // colour and alignment.
    StyleTable::apply(button, title,
        StyleTable::label(LabelStyle::ShadowsTitle)
            .withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12))
            .withColor(ToolScreenStyle::titleColor())
            .withAlignment(Qt::AlignHCenter));
    return button;
}

ImageButton *JunkPageParts::makeDetailButton(QWidget *parent, const QString &title)
{
    auto *button = new ImageButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setTitleAlignment(Qt::AlignRight);
    StyleTable::apply(button, title + QStringLiteral("  \u203A"),
        StyleTable::button(ButtonStyle::ShadowsTitleWithCentre2)
            .withColor(ToolScreenStyle::accentColor())
            .withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13)));
    return button;
}

QWidget *JunkPageParts::makeArea(QWidget *child)
{
    // Created without a parent: the caller must put it in a window or delete it. The layout makes
    // the child its own and adds no margins, so a hidden child leaves no height behind.
    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
    return area;
}
