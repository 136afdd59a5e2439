/*
 * Lays out a screen with an empty holder that fills the height and a fixed bar below it. The bar
 * carries two groups, progress with its stop button and a finished group that starts hidden; the
 * owner of the pane fills the holder, connects the buttons and switches the groups.
 */
#include "uninstaller/ui/UninstallCleaningPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "public/ui/ImageButton.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/StyleTable.h"
#include "toolscreen/ToolScreenStyle.h"
#include "uninstaller/ui/UninstallPageParts.h"

UninstallCleaningPane::UninstallCleaningPane(QWidget *parent)
    : QWidget(parent)
{
    ToolScreenStyle::fillBackground(this, QColor(53, 53, 59));
    auto *clean = new QVBoxLayout(this);
    clean->setContentsMargins(0, 0, 0, 0);
    clean->setSpacing(0);
    cleanHolder = new QWidget(this);
    auto *holderLayout = new QVBoxLayout(cleanHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch factor gives the holder all the height that the bar leaves.
    clean->addWidget(cleanHolder, 1);
    auto *cleanBar = new QWidget(this);
    cleanBar->setFixedHeight(UninstallPageParts::bottomBarHeight);
    ToolScreenStyle::fillBackground(cleanBar, QColor(45, 45, 51));
    auto *bar = new QHBoxLayout(cleanBar);
    bar->setContentsMargins(16, 0, 16, 0);
    // This stretch and the one at the end centre whichever group is visible, as a hidden widget
    // takes no room in the layout.
    bar->addStretch();
    progressParentView = new QWidget(cleanBar);
    auto *progress = new QHBoxLayout(progressParentView);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(20);
    progressView = new ProgereeParentView(progressParentView);
    progressView->setFixedSize(UninstallPageParts::progressWidth, 6);
    progress->addWidget(progressView);
    stopButton = UninstallPageParts::secondaryButton(progressParentView, ToolScreenStyle::localized("STOP"), "stopButton");
    progress->addWidget(stopButton);
    bar->addWidget(progressParentView);
    doneView = new QWidget(cleanBar);
    auto *done = new QHBoxLayout(doneView);
    done->setContentsMargins(0, 0, 0, 0);
    hideLogButton = UninstallPageParts::primaryButton(doneView, ToolScreenStyle::localized("Hide Log"), "hideLogButton");
    done->addWidget(hideLogButton);
    // Hidden from the start, so the bar opens with the progress group alone.
    doneView->hide();
    bar->addWidget(doneView);
    bar->addStretch();
    clean->addWidget(cleanBar);
}
