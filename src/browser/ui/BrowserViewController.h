#pragma once

#include <QPointer>

#include "browser/ui/BrowserDetailViewController.h"
#include "public/CleanReportDelegate.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/UninstallHomeDelegate.h"
#include "public/ui/WuzSheetDelegate.h"
#include "toolscreen/GuideDelegate.h"
#include "toolscreen/GuideViewController.h"
#include "toolscreen/ToolBaseViewController.h"

class BrowserScanProgressViewController;
class ImageButton;
class LayoutView;
class ProgereeParentView;
class QLabel;
class QStackedWidget;
class TrackingButton;
class UninstallHomeViewController;
class WuzSheet;
struct RunningApplication;

// The browser-privacy tool screen (tool 2): the home-folder grant while
// access is missing, the sheet of running browsers, the scan with its panel,
// the results by group and browser, the clean through the shared cleaning
// screen and the done panel with the number of items really removed. The
// engine's scan and clean run on the global queue; everything else here on
// the main thread. A scan is refused until the last clean's work returned.
class BrowserViewController : public ToolBaseViewController,
                              public UninstallHomeDelegate,
                              public WuzSheetDelegate,
                              public CleanReportDelegate,
                              public GuideDelegate
{
    Q_OBJECT
public:
    enum Page { HomeFace = 0, ResultsFace = 1, LogFace = 2 };

    explicit BrowserViewController(QObject *parent = nullptr);
    ~BrowserViewController() override;

    void exitGuideNoAnimi() override;

    // Actions.
    void onScan();
    void reallyScan();
    void onStop();
    void onDetail();
    void onSelectModule(int group);
    void onBack();
    void onSafari() { onBrowserTab(0); }
    void onChrom() { onBrowserTab(1); }
    void onFirefox() { onBrowserTab(2); }
    // From the home panel's REMOVE (immediately) or the results' (after the log slid in).
    void onClean(bool fromHome = true);
    void onCleanOnDetail() { onClean(false); }
    // The clean itself, once no browser is asked to quit any more.
    void startClean(bool fromHome);
    void onStopClean();
    void onRestart();
    void onShowLog();
    void onDone();
    void onIgnore();
    void openPanelWithScane(bool scan);
    void onGuideButton() { exitGuide(); }
    // The selection line and the remove controls.
    void allHasCheck(bool any = true);

    // UninstallHomeDelegate
    void selectFileFinish() override;
    void selectFileSuccess() override;
    // WuzSheetDelegate
    void sheetDisappear() override;
    // CleanReportDelegate
    void willCleanFinish() override;
    void cleanFinish() override;
    // GuideDelegate
    void exitGuide() override;

    bool isAniming() const { return m_isAniming; }
    // The engine's clean returned, for the last clean begun.
    bool cleanReturned() const { return m_cleanReturned; }
    // Whether the engine's clean block still runs.
    bool cleanRunning() const { return m_cleanRunning; }
    qint64 totleCount() const { return m_totleCount; }
    // What the last clean really removed.
    qint64 removedCount() const { return m_removedCount; }
    Page page() const;

    // Parts, for tests.
    BrowserScanProgressViewController *scanProgressVC() const { return m_scanProgressVC; }
    BrowserDetailViewController *detailVC() const { return m_detailVC; }
    CleanReportVC *cleanReportVC() const { return m_cleanReportVC; }
    UninstallHomeViewController *homeFolderVC() const { return m_homeFolderVC; }
    GuideViewController *guideVC() const { return m_guideVC; }
    WuzSheet *sheet() const { return m_sheet; }
    QWidget *fileSelectView() const { return m_fileSelectView; }
    QWidget *scanProgressListParent() const { return m_scanProgressListParent; }
    ImageButton *scanButton() const { return m_scanButton; }
    ImageButton *stopButton() const { return m_stopButton; }
    ImageButton *detailButton() const { return m_detailButton; }
    ImageButton *removeButton() const { return m_removeButton; }
    ImageButton *removeButtonOnDetail() const { return m_removeButtonOnDetail; }
    ImageButton *restartButton() const { return m_restartButton; }
    ImageButton *backButton() const { return m_backButton; }
    ImageButton *cleanStopButton() const { return m_cleanStopButton; }
    ImageButton *homeCleanStopButton() const { return m_homeCleanStop; }
    ImageButton *showLogButton() const { return m_showLogButton; }
    ImageButton *continueButton() const { return m_continueButton; }
    ImageButton *guideButton() const { return m_guideButton; }
    TrackingButton *browserTab(int browser) const;
    QLabel *selectSizeText() const { return m_selectSizeText; }
    ProgereeParentView *scanProgressView() const { return m_scanProgress; }

protected:
    QWidget *loadView() override;

private:
    void buildHomePage();
    void buildResultsPage();
    void buildLogPage();
    void buildGuide();
    void layoutRoot();
    void fileSelect();
    void grantFade(bool scan);
    // `stopped`: a Stop cut that scan short; it then sends no notice.
    void handleScanFinish(quint64 scan, bool stopped);
    void onBrowserTab(int browser);
    void slideTo(Page page, std::function<void()> done = {});
    void startCleanWork();
    void endCleanIfReady();
    void onDone2(bool restart);
    void setHomeBar(bool scanning, bool scanned, bool cleaning, bool done);

    bool m_isAniming = false;
    qint64 m_totleCount = 0;
    qint64 m_removedCount = 0;
    quint64 m_scanNumber = 0;
    quint64 m_cleanNumber = 0;
    bool m_cleanRunning = false;
    bool m_cleanReturned = false;
    // The done panel showed the last clean's end.
    bool m_doneShown = false;
    bool m_cleanFinishCalled = false;
    bool m_cleanEnded = false;
    bool m_cleanStopped = false;

    LayoutView *m_root = nullptr;
    QStackedWidget *m_pages = nullptr;
    BrowserScanProgressViewController *m_scanProgressVC = nullptr;
    QPointer<BrowserDetailViewController> m_detailVC;
    QPointer<CleanReportVC> m_cleanReportVC;
    UninstallHomeViewController *m_homeFolderVC = nullptr;
    QPointer<GuideViewController> m_guideVC;
    QPointer<ImageButton> m_guideButton;
    WuzSheet *m_sheet = nullptr;
    // What the sheet of running browsers stands before.
    enum PendingClean { NoClean, CleanFromHome, CleanFromDetail };
    PendingClean m_pendingClean = NoClean;
    void askBrowsersToQuit(const QList<RunningApplication> &browsers, const QString &why);

    QWidget *m_fileSelectView = nullptr;
    QWidget *m_scanProgressListParent = nullptr;
    ImageButton *m_scanButton = nullptr;
    ProgereeParentView *m_scanProgress = nullptr;
    ImageButton *m_stopButton = nullptr;
    QLabel *m_selectSizeText = nullptr;
    ImageButton *m_detailButton = nullptr;
    ImageButton *m_removeButton = nullptr;
    ImageButton *m_restartButton = nullptr;
    ProgereeParentView *m_cleanProgress = nullptr;
    ImageButton *m_homeCleanStop = nullptr;
    ImageButton *m_showLogButton = nullptr;

    ImageButton *m_backButton = nullptr;
    TrackingButton *m_tabs[3] = {nullptr, nullptr, nullptr};
    QWidget *m_detailParentView = nullptr;
    QLabel *m_selectSizeText2 = nullptr;
    ImageButton *m_removeButtonOnDetail = nullptr;

    QWidget *m_cleanParentView = nullptr;
    ProgereeParentView *m_logCleanProgress = nullptr;
    ImageButton *m_cleanStopButton = nullptr;
    ImageButton *m_continueButton = nullptr;
};
