/*
 * Makes the small pieces the browser's parts have in common: localized texts, greys, check images,
 * bar buttons and pop-up menus. Menu items are addressed by position, so the order of titles given
 * to popup() fixes the indexes later passed to checkMenu().
 */
#include "photos/ui/SweepBrowserStyle.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "public/LanguageSetting.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"

QString SweepBrowserStyle::localized(const char *key)
{
    return LanguageSetting::localizedString(QString::fromUtf8(key));
}

QString SweepBrowserStyle::withNumber(const QString &format, qint64 n)
{
    QString text = format;
    return text.replace(QLatin1String("%ld"), QString::number(n));
}

QString SweepBrowserStyle::grey(int value)
{
    // One value fills all three channels: 69 gives rgb(69,69,69).
    return QStringLiteral("rgb(%1,%1,%1)").arg(value);
}

QPixmap SweepBrowserStyle::checkImage(int state)
{
    return NamedImage::pixmap(state == 2 ? QStringLiteral("check") : state == 1 ? QStringLiteral("halfcheck") : QStringLiteral("nocheck"));
}

void SweepBrowserStyle::setButtonState(IndexButton *button, int state)
{
    button->setSelect(state);
    button->setImage(checkImage(state));
    button->setAlternateImage(checkImage(state));
}

QPushButton *SweepBrowserStyle::barButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QMenu *SweepBrowserStyle::popup(QToolButton *button, const QStringList &titles)
{
    auto *menu = new QMenu(button);
    for (const QString &title : titles) {
        if (title.isEmpty()) {
            // A separator takes an index too: with titles A, B, empty, C, the item C is at 3.
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(title);
        action->setCheckable(true);
    }
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return menu;
}

void SweepBrowserStyle::checkMenu(QMenu *menu, const QList<int> &items, QAction *on)
{
    const QList<QAction *> actions = menu->actions();
    for (int item : items) {
        // Only the listed items are cleared, so one menu can hold two independent choices. An
        // index past the end is skipped; a negative one must not be passed.
        if (item < actions.size())
            actions.at(item)->setChecked(false);
    }
    if (on)
        on->setChecked(true);
}
