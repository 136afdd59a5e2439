/*
 * Creates the widgets of the start, results and cleaning pages as children of the controller's
 * m_page, stores them in its members and connects their signals to its slots. The controller calls
 * the three builders once its page and slider exist, in the order start, results, cleaning. No
 * positions are set here; they come from layoutPage once all the pages are built. The results and
 * cleaning pages are left hidden, and the browser, the progress panel and the log are created
 * later by the controller inside the empty container views made here.
 */
#include "photos/ui/PhotoSweepPages.h"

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

// The panel gets this key through setSaveKey and buildStartPage reads the same one, so changing
// the string makes the screen lose sight of lists stored before.
QString PhotoSweepPages::saveKey()
{
    return QStringLiteral("SweepSavePaths");
}

// Fills m_files before handing it to the panel and creates the panel before the band, because the
// band lives inside the panel's scan view.
void PhotoSweepPages::buildStartPage(PhotoSweepVC &vc)
{
    vc.m_startPage = new QWidget(vc.m_page);
    vc.m_startPage->setObjectName(QStringLiteral("firstView"));
    vc.m_selectFileVC = new SelectFilleViewController(vc.m_startPage);
    vc.m_selectFileVC->setSupportFile(false);
    vc.m_selectFileVC->setSweeper(true);
    vc.m_selectFileVC->setTitleStr(ToolScreenStyle::localized("PHOTO CLEANER"));
    vc.m_selectFileVC->setDetailStr(ToolScreenStyle::localized("Finding and grouping similars, providing different comparison methods."));
    vc.m_selectFileVC->setIcon(NamedImage::pixmap(QStringLiteral("similarclean-icon")));
    vc.m_selectFileVC->setDelegate(&vc);
    vc.m_selectFileVC->setSaveKey(saveKey());

    // Pictures stands in until the user keeps a list of their own.
    const QStringList saved = UserDefaults::standard().stringArrayForKey(saveKey());
    // A stored list that is empty counts as no list, so a user who cleared it gets Pictures again
    // the next time the page is built.
    if (!saved.isEmpty())
        vc.m_files = saved;
    else
        vc.m_files << QDir(FileManagerAddation::homePath()).filePath(QStringLiteral("Pictures"));
    // The panel receives the address of the controller's own list, the one onScan reads. m_files
    // therefore has to stay alive as long as the panel uses it.
    vc.m_selectFileVC->setDatas(&vc.m_files);

    vc.m_band = new FolderScanBand(vc.m_selectFileVC->scanView());
    // The band reports clicks through its own signals; the controller reaches for the band's
    // buttons just to show or hide them.
    QObject::connect(vc.m_band, &FolderScanBand::scanClicked, &vc, &PhotoSweepVC::onScan);
    QObject::connect(vc.m_band, &FolderScanBand::stopClicked, &vc, &PhotoSweepVC::onStop);
    // Over the scan bar, shown with it while a scan runs.
    vc.m_scanDetail = ToolScreenStyle::makeLabel(vc.m_band->progressParentView());
    vc.m_scanDetail->setObjectName(QStringLiteral("scanDetail"));
    ToolScreenStyle::label(vc.m_scanDetail, ToolScreenStyle::localized("Analyzing you files..."), LabelStyle::KernString2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), ToolScreenStyle::textColor());

    // Before 10.8 the scan is not offered.
    if (!CommonFunction::osVersionAfter10_7()) {
        // The scan button, its text and its image are all taken away, and the panel's description
        // gives the reason in place of the usual text.
        vc.m_band->scanButton()->hide();
        vc.m_band->scanButton()->setText(QString());
        vc.m_band->scanImageView()->hide();
        vc.m_selectFileVC->setDetailStr(ToolScreenStyle::localized("10.7 Unsupported Function"));
    }

    vc.m_newRestartButton = ToolPageParts::titledButton(vc.m_startPage, ToolScreenStyle::localized("RESTART"));
    vc.m_newRestartButton->setObjectName(QStringLiteral("newRestartButton"));
    QObject::connect(vc.m_newRestartButton, &QAbstractButton::clicked, &vc, &PhotoSweepVC::onNewRestart);
    // Stays hidden until a scan has ended; scanEnd shows it and a new scan hides it again.
    vc.m_newRestartButton->hide();
    vc.updateFile(!vc.m_files.isEmpty());
}

// Builds from top to bottom. The remove settings have to be complete before applyRemoveMode is
// called near the end, since that call writes to both menu actions, the icon and the label.
void PhotoSweepPages::buildResultsPage(PhotoSweepVC &vc)
{
    vc.m_resultsPage = new QWidget(vc.m_page);
    vc.m_resultsPage->setObjectName(QStringLiteral("secondView"));
    ToolScreenStyle::fillBackground(vc.m_resultsPage, QColor(44, 44, 50));
    vc.m_detailTopView = new QWidget(vc.m_resultsPage);
    vc.m_detailTopView->setObjectName(QStringLiteral("detailTopView"));
    vc.m_backButton = ToolPageParts::titledButton(vc.m_detailTopView, ToolScreenStyle::localized("Back"));
    vc.m_backButton->setObjectName(QStringLiteral("backButton"));
    QObject::connect(vc.m_backButton, &QAbstractButton::clicked, &vc, &PhotoSweepVC::onBack);
    vc.m_detailTopTitle
        = ToolPageParts::titleLabel(vc.m_detailTopView, ToolScreenStyle::localized("PHOTO CLEANER"), 18, ToolScreenStyle::titleColor());
    vc.m_detailTopDes = ToolScreenStyle::makeLabel(vc.m_detailTopView);
    vc.m_detailTopDes->setObjectName(QStringLiteral("detailTopDes"));
    // The button carries the photo it would ignore as its object. setSelectString puts it there,
    // and onIgnore and the layout read it back.
    vc.m_ignoreButton = new ObjectButton(vc.m_detailTopView);
    vc.m_ignoreButton->setObjectName(QStringLiteral("ignoreButton"));
    vc.m_ignoreButton->setCursor(Qt::PointingHandCursor);
    StyleTable::apply(vc.m_ignoreButton, ToolScreenStyle::localized("Ignore"),
        StyleTable::label(LabelStyle::ButtonTitle)
            .withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12))
            .withColor(ToolScreenStyle::secondaryColor()));
    // Measured after the style is applied, because the font decides the width. A caption 40 wide
    // gives a button of 56.
    vc.m_ignoreButton->setFixedSize(vc.m_ignoreButton->fontMetrics().horizontalAdvance(ToolScreenStyle::localized("Ignore")) + 16, 22);
    QObject::connect(vc.m_ignoreButton, &QAbstractButton::clicked, &vc, &PhotoSweepVC::onIgnore);
    vc.m_ignoreButton->hide();
    vc.m_restartButton = ToolPageParts::titledButton(vc.m_detailTopView, ToolScreenStyle::localized("RESTART"));
    vc.m_restartButton->setObjectName(QStringLiteral("restartButton"));
    QObject::connect(vc.m_restartButton, &QAbstractButton::clicked, &vc, &PhotoSweepVC::onRestart);

    // An empty holder: makeBrowser puts a new browser in it for each visit, and dropBrowser takes
    // it out again.
    vc.m_detailParentView = new QWidget(vc.m_resultsPage);
    vc.m_detailParentView->setObjectName(QStringLiteral("detailParentView"));

    vc.m_detailBottomView = new QWidget(vc.m_resultsPage);
    vc.m_detailBottomView->setObjectName(QStringLiteral("wcTopView"));
    // This button has the smaller icon and its slot lowers the zoom; the one created after the
    // slider has the larger icon and raises it.
    vc.m_zoomInButton = ToolScreenStyle::makeImageButton(vc.m_detailBottomView, QStringLiteral("sweep-zoom-smaller"), QString());
    vc.m_zoomInButton->setObjectName(QStringLiteral("zoomInButton"));
    QObject::connect(vc.m_zoomInButton, &QAbstractButton::clicked, &vc, &PhotoSweepVC::onZoomIn);
    vc.m_zoomSlider = new QSlider(Qt::Horizontal, vc.m_detailBottomView);
    vc.m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    // QSlider holds whole numbers, so the zoom factor is multiplied by kZoomScale. A button step
    // of 0.02 is 20 units on the slider.
    vc.m_zoomSlider->setRange(int(PhotoSweepVC::kZoomMin * kZoomScale), int(PhotoSweepVC::kZoomMax * kZoomScale));
    // Set before valueChanged is connected, so the starting value does not run onZoom while the
    // page is still being built.
    vc.m_zoomSlider->setValue(int(PhotoSweepVC::kZoomStart * kZoomScale));
    QObject::connect(vc.m_zoomSlider, &QSlider::valueChanged, &vc, [&vc] { vc.onZoom(); });
    vc.m_zoomOutButton = ToolScreenStyle::makeImageButton(vc.m_detailBottomView, QStringLiteral("sweep-zoom-larger"), QString());
    vc.m_zoomOutButton->setObjectName(QStringLiteral("zoomOutButton"));
    QObject::connect(vc.m_zoomOutButton, &QAbstractButton::clicked, &vc, &PhotoSweepVC::onZoomOut);
    vc.m_autoSelectButton = ToolPageParts::titledButton(vc.m_detailBottomView, ToolScreenStyle::localized("Auto Mark"));
    vc.m_autoSelectButton->setObjectName(QStringLiteral("autoSelectButton"));
    QObject::connect(vc.m_autoSelectButton, &QAbstractButton::clicked, &vc, &PhotoSweepVC::onAutoSelect);

    vc.m_removeSettingButton = ToolScreenStyle::makeSecondaryButton(vc.m_detailBottomView);
    vc.m_removeSettingButton->setObjectName(QStringLiteral("removeSettingButton"));
    vc.m_trashButtonImage = new ImageView(vc.m_removeSettingButton);
    vc.m_trashButtonImage->setObjectName(QStringLiteral("trashButtonImage"));
    // The icon lies on top of the button; without this it could take the click meant for the
    // button beneath it.
    vc.m_trashButtonImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    vc.m_removeTypeText = ToolScreenStyle::makeLabel(vc.m_removeSettingButton);
    vc.m_removeTypeText->setObjectName(QStringLiteral("removeTypeText"));
    vc.m_removeTypeText->setAlignment(Qt::AlignCenter);
    // Inside a button a label would draw with the button's text role, the
    // desktop's dark ink; it draws with the window text its mode sets.
    vc.m_removeTypeText->setForegroundRole(QPalette::WindowText);
    // Owned by the page and not by the button, and opened by hand just below the button in the
    // click handler.
    vc.m_removeSettingMenu = new QMenu(vc.m_page);
    vc.m_trashAction = vc.m_removeSettingMenu->addAction(ToolScreenStyle::localized("Move to Trash"));
    vc.m_immediateAction = vc.m_removeSettingMenu->addAction(ToolScreenStyle::localized("Remove Immediately"));
    vc.m_trashAction->setCheckable(true);
    vc.m_immediateAction->setCheckable(true);
    // Connected to triggered and not to toggled: applyRemoveMode calls setChecked on both actions,
    // which emits toggled, and the slots would then be run by their own update.
    QObject::connect(vc.m_trashAction, &QAction::triggered, &vc, &PhotoSweepVC::onRemoveTrash);
    QObject::connect(vc.m_immediateAction, &QAction::triggered, &vc, &PhotoSweepVC::onRemoveImmeddiate);
    QObject::connect(vc.m_removeSettingButton, &QAbstractButton::clicked, &vc,
        [&vc] { vc.m_removeSettingMenu->popup(vc.m_removeSettingButton->mapToGlobal(QPoint(0, vc.m_removeSettingButton->height()))); });
    // Shows the stored choice from the start. The layout it asks for stops at once, because the
    // cleaning page is not built yet; the remove button created next would be missing there too.
    vc.applyRemoveMode(UserDefaults::standard().boolForKey(SweepCommonFunction::kRemoveImmediateKey));

    vc.m_removeButtonOnDetail = ToolPageParts::titledButton(vc.m_detailBottomView, ToolScreenStyle::localized("REMOVE"), true);
    vc.m_removeButtonOnDetail->setObjectName(QStringLiteral("removeButtonOnDetail"));
    QObject::connect(vc.m_removeButtonOnDetail, &QAbstractButton::clicked, &vc, &PhotoSweepVC::onCleanOnDetail);
    vc.m_resultsPage->hide();
}

// Prepares the frame shared by every clean. What changes from clean to clean is put into the two
// body views by onClean.
void PhotoSweepPages::buildCleanPage(PhotoSweepVC &vc)
{
    vc.m_cleanPage = new QWidget(vc.m_page);
    vc.m_cleanPage->setObjectName(QStringLiteral("cleanPage"));
    vc.m_cleanTitle
        = ToolPageParts::titleLabel(vc.m_cleanPage, ToolScreenStyle::localized("PHOTO CLEANER"), 18, ToolScreenStyle::titleColor());
    vc.m_cleanDetail = ToolPageParts::titleLabel(vc.m_cleanPage,
        ToolScreenStyle::localized("Finding and grouping similars, providing different comparison methods."), 12,
        ToolScreenStyle::textColor());
    // Holds the bar and the stop button together, so that hiding this one view after a clean
    // removes both.
    vc.m_cleanProgressParentView = new QWidget(vc.m_cleanPage);
    vc.m_cleanProgressParentView->setObjectName(QStringLiteral("cleanProgressParentView"));
    vc.m_cleanProgressView = new ProgereeParentView(vc.m_cleanProgressParentView);
    vc.m_cleanStopButton = ToolPageParts::titledButton(vc.m_cleanProgressParentView, ToolScreenStyle::localized("STOP"));
    vc.m_cleanStopButton->setObjectName(QStringLiteral("cleanStopButton"));
    QObject::connect(vc.m_cleanStopButton, &QAbstractButton::clicked, &vc, &PhotoSweepVC::onCleanStop);

    // The two body views occupy the same area: this one takes the photo panel and later the
    // summary, the next one the running log. The controller slides one out while the other comes
    // in.
    vc.m_noCleanView = new QWidget(vc.m_cleanPage);
    vc.m_noCleanView->setObjectName(QStringLiteral("noCleanView"));
    vc.m_cleanParentView = new QWidget(vc.m_cleanPage);
    vc.m_cleanParentView->setObjectName(QStringLiteral("cleanParentView"));

    // Show Log and Hide Log lie on the same spot. onClean hides both, and after that each is shown
    // when the other's view has been left.
    vc.m_showLogButton = ToolPageParts::titledButton(vc.m_cleanPage, ToolScreenStyle::localized("Show Log"));
    vc.m_showLogButton->setObjectName(QStringLiteral("showLogButton"));
    QObject::connect(vc.m_showLogButton, &QAbstractButton::clicked, &vc, &PhotoSweepVC::onShowLog);
    vc.m_hideLogButton = ToolPageParts::titledButton(vc.m_cleanPage, ToolScreenStyle::localized("Hide Log"));
    vc.m_hideLogButton->setObjectName(QStringLiteral("hideLogButton"));
    // Wrapped in a lambda because clicked carries a checked flag that would otherwise land in the
    // restart parameter. Here false means going back to the summary without restarting.
    QObject::connect(vc.m_hideLogButton, &QAbstractButton::clicked, &vc, [&vc] { vc.onDone3(false); });
    vc.m_cleanRestartButton = ToolPageParts::titledButton(vc.m_cleanPage, ToolScreenStyle::localized("RESTART"));
    vc.m_cleanRestartButton->setObjectName(QStringLiteral("cleanRestartButton"));
    // Uses the same slot as the restart button on the start page, so onNewRestart has to cope with
    // being called from either page.
    QObject::connect(vc.m_cleanRestartButton, &QAbstractButton::clicked, &vc, &PhotoSweepVC::onNewRestart);
    vc.m_cleanPage->hide();
}
