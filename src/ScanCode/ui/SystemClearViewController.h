#pragma once

#include <QPointer>
#include <atomic>
#include <memory>
#include <optional>

#include "ScanCode/CleanReport.h"
#include "ScanCode/ui/ScanProgressDelegate.h"
#include "ScanCode/ui/SystemDetailDelegate.h"
#include "public/CleanEndWait.h"
#include "public/CleanReportDelegate.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/UninstallHomeDelegate.h"
#include "toolscreen/GuideDelegate.h"
#include "toolscreen/GuideViewController.h"
#include "toolscreen/ToolBaseViewController.h"

class ImageView;
class ProgereeParentView;
class QLabel;
class ScanProgressViewController;
class SystemDetailViewController;
class UninstallHomeViewController;

// The page of the system junk tool. It scans the user's junk with the shared
// junk engine, shows what each category found, lets the user open the
// category list and the file lists, and removes what is checked through the
// shared cleaning screen, with stop, restart and the clean log. It keeps its
// tool-list row up to date and tells the one-click scan when its scan and
// clean end. Main thread only; the scan and the clean run on the global queue.
class SystemClearViewController : public ToolBaseViewController,
                                  public ScanProgressDelegate,
                                  public SystemDetailDelegate,
                                  public CleanReportDelegate,
                                  public UninstallHomeDelegate,
                                  public GuideDelegate
{
    Q_OBJECT
public:
    enum Mode { MainPage = 0, CategoryList = 1, Cleaning = 2 };

    explicit SystemClearViewController(QObject *parent = nullptr);
    ~SystemClearViewController() override;

    // The tool-screen contract; each view getter loads the page first.
    QWidget *getTopView() override
    {
        view();
        return m_topArea;
    }
    QWidget *getBottomView() override
    {
        view();
        return m_bottomView;
    }
    QWidget *getWCTopView() override
    {
        view();
        return m_newTopView;
    }
    void start() override { }
    void exit() override { }
    void exitGuideNoAnimi() override;
    bool hasScanData() override;
    void enterDetailView() override;

    // Buttons.
    void onScan();
    void onStop();
    void onClear(bool fromMainPage = true);
    void onCleanStop();
    void onDetail();
    void onBack();
    void onBackHome();
    void onRestart();
    void onRestartOnRemove() { onRestart(); }
    void onCleanOnDetail() { onClear(false); }
    void onShowLog();
    void onDone() { onDone2(false); }
    void onFIleSelect();
    void onGuideButton() { exitGuide(); }

    // The scan, also after a grant.
    void reallyScane(bool flag = false);
    // The home-folder grant through an open panel; scanAfter starts the scan
    // once the home folder was chosen.
    void openPanel(bool scanAfter);

    // ScanProgressDelegate
    void onSelectModule(int module) override;
    void scanSelect(bool anySelected) override;
    // SystemDetailDelegate
    void allHasCheck(bool any) override;
    void updateWithIgnore() override;
    // CleanReportDelegate
    void willCleanFinish() override;
    void cleanFinish() override;
    // UninstallHomeDelegate
    void selectFileFinish() override;
    void selectFileSuccess() override;
    void selectFileFailed() override { }
    // GuideDelegate: the guide fades out and goes.
    void exitGuide() override;

    // State, for the shell and tests.
    Mode uiMode() const { return m_uiMode; }
    bool isAniming() const { return m_isAniming; }
    // The report of the clean that ran last, once its worker stored it.
    std::optional<CleanReport> report() const { return m_cleanEnd.result(); }

    // Parts, for tests.
    ScanProgressViewController *scanProgressVC() const { return m_scanProgressVC; }
    SystemDetailViewController *detailVC() const { return m_detailVC; }
    CleanReportVC *cleanReportVC() const { return m_cleanReportVC; }
    UninstallHomeViewController *homeFolderVC() const { return m_homeFolderVC; }
    // The first-use guide over the page, until it is dismissed.
    GuideViewController *guideVC() const { return m_guideVC; }
    ImageButton *guideButton() const { return m_guideButton; }
    ImageButton *scanButton() const { return m_scanButton; }
    QWidget *scanButtonView() const { return m_scanButtonView; }
    ImageButton *stopButton() const { return m_stopButton; }
    ProgereeParentView *progressView() const { return m_progressView; }
    QWidget *progressParentView() const { return m_progressParentView; }
    ImageButton *cleanButton() const { return m_cleanButton; }
    // The engine's removal returned its report for the current clean.
    bool cleanReported() const { return m_cleanEnd.result().has_value(); }
    QWidget *cleanButtonView() const { return m_cleanButtonView; }
    ImageView *clearButtonImage() const { return m_clearButtonImage; }
    ImageButton *cleanStopButton() const { return m_cleanStopButton; }
    ProgereeParentView *cleanProView() const { return m_cleanProView; }
    QWidget *cleanProgressView() const { return m_cleanProgressView; }
    ImageButton *restartButton() const { return m_restartButton; }
    ImageButton *detailButton() const { return m_detailButton; }
    QWidget *detailButtonView() const { return m_detailButtonView; }
    QWidget *firstBottomView() const { return m_firstBottomView; }
    QWidget *detailBottomView() const { return m_detailBottomView; }
    ImageButton *cleanDetailButton() const { return m_cleanDetailButton; }
    ImageView *detailClearButtonImage() const { return m_detailClearButtonImage; }
    QWidget *cleanBottom() const { return m_cleanBottom; }
    ImageButton *continueButton() const { return m_continueButton; }
    QWidget *showLogView() const { return m_showLogView; }
    ImageButton *showLogButton() const { return m_showLogButton; }
    QWidget *cleanView() const { return m_cleanView; }
    QWidget *noCleanView() const { return m_noCleanView; }
    QWidget *reportParentView() const { return m_reportParentView; }
    QWidget *scanProgressListParent() const { return m_scanProgressListParent; }
    QWidget *fileSelectView() const { return m_fileSelectView; }
    QWidget *detailParentView() const { return m_detailParentView; }
    QWidget *topView() const { return m_topView; }
    QWidget *bottomBar() const { return m_bottomBar; }
    ImageButton *backButton() const { return m_backButton; }
    QLabel *topdesText() const { return m_topdesText; }

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    void buildPage();
    void buildGuide();
    // Each step of the guide points at its control as the page now shows it.
    void pointGuide();
    void buildBottomBar();
    void buildTopStrip();
    void startScanUI();
    void handleWorkerEnd(bool done);
    // `notify`: send the "Scan Completed" notice unless the scan was stopped.
    void handleScanFinish(bool done, bool notify);
    void pathUpdate(const QString &path);
    void setSelectSizeString();
    void onDetailAnimi(int module);
    void backAnimi(bool animated);
    void onDone2(bool fromRestart);
    void storeReport(quint64 clean, const CleanReport &report);
    void endCleanIfReady();
    void endClean(const CleanReport &report);
    void fileSelect();
    void fadeInList(bool scanAfter);
    void updateDataFormOneScan();
    void layoutPage();
    ToolScreenDelegate *app() const { return delegate(); }
    bool isDoingMemory() const;
    int pageWidth() const;

    Mode m_uiMode = MainPage;
    bool m_isAniming = false;
    // Written by STOP on the main thread, read once by the scan worker.
    std::shared_ptr<std::atomic<bool>> m_stopScan = std::make_shared<std::atomic<bool>>(false);
    // The last scan ended on a Stop: its results are only part of what is there.
    bool m_scanStopped = false;
    // The clean whose report the page waits for; each remove starts a new one.
    CleanEndWait<CleanReport> m_cleanEnd;
    // A finished clean's report can be shown again (SHOW LOG), until restart.
    bool m_hasCleanLog = false;
    bool m_observesPath = false;

    ScanProgressViewController *m_scanProgressVC = nullptr;
    SystemDetailViewController *m_detailVC = nullptr;
    QPointer<CleanReportVC> m_cleanReportVC;
    UninstallHomeViewController *m_homeFolderVC = nullptr;
    QPointer<GuideViewController> m_guideVC;
    QPointer<ImageButton> m_guideButton;

    QWidget *m_page = nullptr;
    QWidget *m_noCleanView = nullptr;
    QWidget *m_reportParentView = nullptr;
    QWidget *m_scanProgressListParent = nullptr;
    QWidget *m_fileSelectView = nullptr;
    QWidget *m_detailParentView = nullptr;
    QWidget *m_cleanView = nullptr;

    QWidget *m_bottomView = nullptr;
    QWidget *m_bottomBar = nullptr;
    QWidget *m_firstBottomView = nullptr;
    QWidget *m_scanButtonView = nullptr;
    ImageButton *m_scanButton = nullptr;
    QLabel *m_scanButtonText = nullptr;
    ImageView *m_animiImage = nullptr;
    ImageButton *m_stopButton = nullptr;
    QWidget *m_progressParentView = nullptr;
    ProgereeParentView *m_progressView = nullptr;
    QWidget *m_cleanButtonView = nullptr;
    ImageButton *m_cleanButton = nullptr;
    QLabel *m_cleanButtonText = nullptr;
    ImageView *m_clearButtonImage = nullptr;
    ImageButton *m_cleanStopButton = nullptr;
    QWidget *m_cleanProgressView = nullptr;
    ProgereeParentView *m_cleanProView = nullptr;
    ImageButton *m_restartButton = nullptr;
    QWidget *m_detailButtonView = nullptr;
    ImageButton *m_detailButton = nullptr;
    QWidget *m_showLogView = nullptr;
    ImageButton *m_showLogButton = nullptr;
    QWidget *m_detailBottomView = nullptr;
    QWidget *m_cleanDetailButtonView = nullptr;
    ImageButton *m_cleanDetailButton = nullptr;
    QLabel *m_cleanButtonText2 = nullptr;
    ImageView *m_detailClearButtonImage = nullptr;
    QWidget *m_cleanBottom = nullptr;
    ImageButton *m_continueButton = nullptr;

    QWidget *m_topArea = nullptr;
    QWidget *m_topView = nullptr;
    ImageButton *m_backButton = nullptr;
    QLabel *m_toptitleText = nullptr;
    QLabel *m_topdesText = nullptr;
    QWidget *m_newTopView = nullptr;
    QWidget *m_wcTopView = nullptr;
    ImageButton *m_backHomeButton = nullptr;
};
