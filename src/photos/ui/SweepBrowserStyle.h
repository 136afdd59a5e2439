#pragma once

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

class IndexButton;
class QAction;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

// What the similar-photos browser's pieces share: list sizes, greys,
// localized texts, check images and the pop-up menus of its bars.
class SweepBrowserStyle
{
public:
    static constexpr int kGroupRowHeight = 40;
    static constexpr int kPhotoRowHeight = 56;
    static constexpr int kGroupListWidth = 230;
    static constexpr int kPhotoTableWidth = 230;

    static QString localized(const char *key);
    // The format with "%ld" replaced by the number.
    static QString withNumber(const QString &format, qint64 n);
    static QString grey(int value);
    // The check image of a state: 0 none, 1 some, 2 all.
    static QPixmap checkImage(int state);
    static void setButtonState(IndexButton *button, int state);
    static QPushButton *barButton(const QString &title, QWidget *parent);
    // A menu of checkable items (an empty title is a separator) that the
    // button pops up.
    static QMenu *popup(QToolButton *button, const QStringList &titles);
    // Unchecks the menu's items, then checks `on`.
    static void checkMenu(QMenu *menu, const QList<int> &items, QAction *on);
};
