/*
 * Computes the geometry of the widgets on the three pages of PhotoSweepVC from the size of m_page.
 * The pass runs top to bottom and later steps read positions set earlier: the start band goes in
 * after its panel, the header text between the two header buttons, the remove settings beside the
 * remove button. Some of the work goes back to the controller, which fits the band and the header
 * text itself. It can run again at any moment, also in the middle of a slide, so it asks m_slider
 * before it touches a horizontal position.
 */
#include "photos/ui/PhotoSweepLayout.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTimer>

#include "photos/SweepCommonFunction.h"
#include "photos/SweepImageScanner.h"
#include "photos/ui/PhotoSweepCleanProgressViewController.h"
#include "photos/ui/PhotoSweepVC.h"
#include "photos/ui/SweepImageShowVC.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ObjectButton.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/SelectFilleViewController.h"
#include "public/ui/StyleTable.h"
#include "shell/IgnoreListStore.h"
#include "shell/UserBehavior.h"
#include "toolscreen/FolderScanBand.h"
#include "toolscreen/LayoutView.h"
#include "toolscreen/PageSlider.h"
#include "toolscreen/ToolPageParts.h"
#include "toolscreen/ToolScreenDelegate.h"
#include "toolscreen/ToolScreenStyle.h"

void PhotoSweepLayout::layoutPage(PhotoSweepVC &vc)
{
    // buildResultsPage already reaches this through applyRemoveMode, before the remove button and
    // the cleaning page exist. Returning until all three pages are there keeps the code below from
    // using widgets not yet made.
    if (!vc.m_page || !vc.m_startPage || !vc.m_resultsPage || !vc.m_cleanPage)
        return;
    const int w = vc.m_page->width();
    const int h = vc.m_page->height();
    if (!vc.m_slider->isSliding()) {
        for (QWidget *each : {vc.m_startPage, vc.m_resultsPage, vc.m_cleanPage})
            each->setGeometry(0, 0, w, h);
    }

    // Start page: the panel centred, the band's controls inside it.
    vc.m_startPage->resize(w, h);
    // A page 1000 wide gives a panel of 760 at x 120; one 700 wide gives 660 at x 20.
    const int panelWidth = qMin(760, w - 40);
    // The height of 10 is a placeholder: the panel is given its width first, then frameRect
    // supplies the rectangle that is centred and set for good.
    vc.m_selectFileVC->setGeometry((w - panelWidth) / 2, 0, panelWidth, 10);
    QRect panel = vc.m_selectFileVC->frameRect();
    // Keeps 60 free below for the restart button: a page 600 high and a panel of 400 give a top of
    // 70. A panel too tall for the page starts at 10.
    panel.moveTop(qMax(10, (h - 60 - panel.height()) / 2));
    vc.m_selectFileVC->setGeometry(panel);
    vc.layoutStartBand();
    // Follows the panel by 12, but stays within 46 of the page's bottom when the panel is tall.
    vc.m_newRestartButton->move((w - vc.m_newRestartButton->width()) / 2, qMin(h - 46, panel.bottom() + 12));

    // Results page: the top bar, the browser, the bottom bar.
    vc.m_resultsPage->resize(w, h);
    vc.m_detailTopView->setGeometry(0, 0, w, kHeadHeight);
    vc.m_backButton->move(12, (kHeadHeight - vc.m_backButton->height()) / 2);
    vc.m_restartButton->move(w - 12 - vc.m_restartButton->width(), (kHeadHeight - vc.m_restartButton->height()) / 2);
    const int textX = vc.m_backButton->x() + vc.m_backButton->width() + 14;
    const int textWidth = qMax(0, vc.m_restartButton->x() - 10 - textX);
    vc.m_detailTopTitle->setGeometry(textX, 6, textWidth, 28);
    // The ignore button follows the text, so the text leaves it room.
    vc.m_detailTopDes->setGeometry(textX, 36, qMax(0, textWidth - vc.m_ignoreButton->width() - 10), 20);
    // Must come after the description has its new width, because setSelectString shortens the path
    // to that width and puts the ignore button behind it.
    if (vc.m_selectText.isEmpty())
        vc.setSelectSizeString();
    else
        vc.setSelectString(vc.m_selectText, vc.m_ignoreButton->obj().value<CustomerImagePtr>());
    if (!vc.m_slider->isSliding())
        vc.m_detailParentView->setGeometry(0, kHeadHeight, w, qMax(0, h - kHeadHeight - kFootHeight));
    else
        vc.m_detailParentView->resize(w, qMax(0, h - kHeadHeight - kFootHeight));
    if (vc.m_detailVC)
        vc.m_detailVC->setGeometry(vc.m_detailParentView->rect());
    vc.m_detailBottomView->setGeometry(0, h - kFootHeight, w, kFootHeight);
    const int mid = kFootHeight / 2;
    vc.m_zoomInButton->setGeometry(12, mid - 10, 20, 20);
    vc.m_zoomSlider->setGeometry(36, mid - 10, 120, 20);
    vc.m_zoomOutButton->setGeometry(160, mid - 10, 20, 20);
    vc.m_autoSelectButton->move(192, mid - vc.m_autoSelectButton->height() / 2);
    vc.m_removeButtonOnDetail->move(w - 12 - vc.m_removeButtonOnDetail->width(), mid - vc.m_removeButtonOnDetail->height() / 2);
    // Placed from the right edge inward, so the remove button needs its position before this one
    // can be derived from it.
    vc.m_removeSettingButton->move(
        vc.m_removeButtonOnDetail->x() - 8 - vc.m_removeSettingButton->width(), mid - vc.m_removeSettingButton->height() / 2);
    vc.m_trashButtonImage->setGeometry(10, (vc.m_removeSettingButton->height() - 16) / 2, 16, 16);
    vc.m_removeTypeText->setGeometry(30, 0, vc.m_removeSettingButton->width() - 36, vc.m_removeSettingButton->height());

    // Cleaning page: the head with the bar, the list or the panel, the buttons.
    vc.m_cleanPage->resize(w, h);
    vc.m_cleanTitle->setGeometry(24, 8, w - 48, 28);
    vc.m_cleanDetail->setGeometry(24, 36, w - 48, 22);
    vc.m_cleanProgressParentView->setGeometry(0, kHeadHeight - 4, w, 40);
    const int stopWidth = vc.m_cleanStopButton->width();
    vc.m_cleanProgressView->setGeometry(24, 17, qMax(0, w - 48 - stopWidth - 16), 6);
    vc.m_cleanStopButton->move(w - 24 - stopWidth, (40 - vc.m_cleanStopButton->height()) / 2);
    // With a page 600 high the body starts at 104 and is 440 high, between the progress strip and
    // the foot.
    const QRect body(0, kHeadHeight + 40, w, qMax(0, h - kHeadHeight - 40 - kFootHeight));
    if (!vc.m_slider->isSliding()) {
        // A visible view parked off to the side keeps its x, which lets onDone3 and onShowLog park
        // one there, lay out and then slide it in. A hidden view goes back to 0.
        vc.m_noCleanView->setGeometry(
            vc.m_noCleanView->isVisible() && vc.m_noCleanView->x() != 0 ? vc.m_noCleanView->x() : 0, body.y(), w, body.height());
        vc.m_cleanParentView->setGeometry(
            vc.m_cleanParentView->isVisible() && vc.m_cleanParentView->x() != 0 ? vc.m_cleanParentView->x() : 0, body.y(), w,
            body.height());
    } else {
        vc.m_noCleanView->resize(w, body.height());
        vc.m_cleanParentView->resize(w, body.height());
    }
    if (vc.m_cleanReportVC)
        vc.m_cleanReportVC->setGeometry(vc.m_cleanParentView->rect());
    if (vc.m_cleanProgressVC)
        vc.m_cleanProgressVC->setGeometry(vc.m_noCleanView->rect());
    const int buttonY = h - kFootHeight + (kFootHeight - vc.m_showLogButton->height()) / 2;
    // Centres the log button and the restart button as a pair with a gap of 12. Show Log and Hide
    // Log share one spot, since one replaces the other.
    int x = (w - vc.m_showLogButton->width() - vc.m_cleanRestartButton->width() - 12) / 2;
    vc.m_showLogButton->move(x, buttonY);
    vc.m_hideLogButton->move(x, buttonY);
    vc.m_cleanRestartButton->move(x + vc.m_showLogButton->width() + 12, buttonY);
}
