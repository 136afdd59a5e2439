#pragma once

#include <QString>

class ImageButton;
class QWidget;

// The pill buttons and sizes the uninstaller's pages are built from.
class UninstallPageParts
{
public:
    static constexpr int bottomBarHeight = 56;
    static constexpr int progressWidth = 340;

    // Pills as wide as their titles need, named for the tests.
    static ImageButton *primaryButton(QWidget *parent, const QString &title, const char *name);
    static ImageButton *secondaryButton(QWidget *parent, const QString &title, const char *name);
};
