#pragma once

#include <QWidget>

class ImageAnimiView;
class ImageButton;
class ImageView;
class QAction;
class QLabel;
class QMenu;

// The bar under the application list: RESTART and Add (or the wait while
// dropped applications are read), the remove mode and REMOVE. The page
// connects the buttons.
class UninstallListBar : public QWidget
{
public:
    explicit UninstallListBar(QWidget *parent);

    QWidget *bottomButtonView = nullptr;
    ImageButton *restartButton = nullptr;
    ImageButton *addFileButton = nullptr;
    QWidget *addLoadingView = nullptr;
    ImageAnimiView *addLoading = nullptr;
    QWidget *removeSettingView = nullptr;
    ImageView *removeSettingImage = nullptr;
    QLabel *removeTypeText = nullptr;
    ImageButton *removeSettingButton = nullptr;
    QMenu *removeSettingMenu = nullptr;
    QAction *trashAction = nullptr;
    QAction *immediateAction = nullptr;
    ImageButton *unistallButton = nullptr;
};
