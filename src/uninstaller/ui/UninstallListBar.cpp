/*
 * Builds the fixed-height bar from left to right: a button group or the wait indicator that can
 * stand in for it, a stretch, then the remove mode and the main button. It only creates and
 * arranges the widgets; the page that owns the bar connects them, swaps the left groups and keeps
 * the mode display current.
 */
#include "uninstaller/ui/UninstallListBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

#include "platform/ui/MenuText.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/StyleTable.h"
#include "toolscreen/ToolScreenStyle.h"
#include "uninstaller/ui/UninstallPageParts.h"

UninstallListBar::UninstallListBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(UninstallPageParts::bottomBarHeight);
    ToolScreenStyle::fillBackground(this, QColor(45, 45, 51));
    auto *bottom = new QHBoxLayout(this);
    bottom->setContentsMargins(16, 0, 16, 0);
    bottom->setSpacing(12);
    // The two buttons share a parent, so the page can hide them in one step while the wait shows.
    bottomButtonView = new QWidget(this);
    auto *buttons = new QHBoxLayout(bottomButtonView);
    buttons->setContentsMargins(0, 0, 0, 0);
    restartButton = UninstallPageParts::secondaryButton(bottomButtonView, ToolScreenStyle::localized("RESTART"), "restartButton");
    buttons->addWidget(restartButton);
    addFileButton = UninstallPageParts::secondaryButton(bottomButtonView, ToolScreenStyle::localized("Add"), "addFileButton");
    buttons->addWidget(addFileButton);
    bottom->addWidget(bottomButtonView);
    addLoadingView = new QWidget(this);
    auto *loading = new QHBoxLayout(addLoadingView);
    loading->setContentsMargins(0, 0, 0, 0);
    addLoading = new ImageAnimiView(addLoadingView);
    // The busy image and the resting image are the same, so the picture does not change kind when
    // the animation starts or stops.
    addLoading->setBusyImageName(QStringLiteral("wait－000"));
    addLoading->setImageNamed(QStringLiteral("wait－000"));
    addLoading->setStep(4);
    addLoading->setFixedSize(20, 20);
    loading->addWidget(addLoading);
    QLabel *loadingText = ToolScreenStyle::makeLabel(addLoadingView);
    ToolScreenStyle::label(loadingText, ToolScreenStyle::localized("Please waiting..."), LabelStyle::ShadowsTitleWithCentre5,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), ToolScreenStyle::textColor());
    loading->addWidget(loadingText);
    // Starts hidden, so it takes no room until the page shows it.
    addLoadingView->hide();
    bottom->addWidget(addLoadingView);

    // Takes up the spare width, which keeps the mode and the main button at the right edge
    // whichever left group shows.
    bottom->addStretch(1);

    removeSettingView = new QWidget(this);
    auto *mode = new QHBoxLayout(removeSettingView);
    mode->setContentsMargins(0, 0, 0, 0);
    mode->setSpacing(4);
    // The image and the text beside it get no content here; both depend on the chosen mode and are
    // filled from outside.
    removeSettingImage = new ImageView(removeSettingView);
    removeSettingImage->setFixedSize(16, 16);
    mode->addWidget(removeSettingImage);
    removeTypeText = ToolScreenStyle::makeLabel(removeSettingView);
    mode->addWidget(removeTypeText);
    removeSettingButton
        = ToolScreenStyle::makeImageButton(removeSettingView, QStringLiteral("sortby-normal"), QStringLiteral("sortby-click"));
    removeSettingButton->setObjectName(QStringLiteral("removeSettingButton"));
    removeSettingButton->setFixedSize(16, 16);
    mode->addWidget(removeSettingButton);
    // The button owns the menu, but nothing here opens it; that is part of the page's wiring.
    removeSettingMenu = new QMenu(removeSettingButton);
    // The two checkable actions are in no exclusive group, so checking one does not clear the
    // other. Code that changes the mode has to set both.
    trashAction = removeSettingMenu->addAction(MenuText::label(ToolScreenStyle::localized("Move to Trash")));
    trashAction->setCheckable(true);
    immediateAction = removeSettingMenu->addAction(MenuText::label(ToolScreenStyle::localized("Remove Immediately")));
    immediateAction->setCheckable(true);
    bottom->addWidget(removeSettingView);

    unistallButton = UninstallPageParts::primaryButton(this, ToolScreenStyle::localized("REMOVE"), "removeButton");
    bottom->addWidget(unistallButton);
}
