#pragma once

#include <QPointer>
#include <QStringList>
#include <functional>

#include "photos/CustomerImage.h"
#include "photos/ui/ImageBrowserView.h"
#include "photos/ui/PhotoSweepLayout.h"
#include "photos/ui/SweepImageShowDelegate.h"
#include "photos/ui/SweepImageShowVC.h"
#include "public/CleanReportDelegate.h"
#include "public/CleanResult.h"
#include "public/ui/SelectFilleDelegate.h"
#include "toolscreen/ToolBaseViewController.h"

class CleanReportVC;
class FolderScanBand;
class ImageButton;
class ImageView;
class ObjectButton;
class PageSlider;
class PhotoSweepCleanProgressViewController;
class ProgereeParentView;
class QAction;
class QLabel;
class QMenu;
class QSlider;
class QTimer;
class SelectFilleViewController;

// The similar-photos page: the chosen folders (the home's Pictures by
// default) and SCAN (UIMode 0), the results browser with the selection line,
// ignore, zoom, Auto Mark and the remove mode (UIMode 1), and the removal:
// the shared cleaning screen, then the photo cleaning panel's report of what
// really left the disk (UIMode 2). The engine scans on its own queues and
// reports through "sweepPathScanModuleFinsh" and "SWEEP_SCAN_FINISH"; the
// removal runs on the global queue. Everything else on the main thread.
class PhotoSweepVC : public ToolBaseViewController, public SelectFilleDelegate, public SweepImageShowDelegate, public CleanReportDelegate
{
    Q_OBJECT
public:
    static constexpr int kIndex = 7;
    // The slider and the buttons run over the grid's own range, so every
    // step of either changes the tiles; it starts at the largest tiles.
    static constexpr double kZoomMin = ImageBrowserView::kZoomMin;
    static constexpr double kZoomMax = ImageBrowserView::kZoomMax;
    static constexpr double kZoomStart = kZoomMax;

    explicit PhotoSweepVC(QObject *parent = nullptr);
    ~PhotoSweepVC() override;

    // The tool-screen contract.
    void start() override;
    void exit() override;
    bool hasScanData() override;
    void addFiles(const QStringList &paths) override;

    // Start page.
    void onScan();
    void onStop();
    void onAddFile();
    void onRemoveFile();
    // SelectFilleDelegate
    void updateFile(bool hasEntries) override;
    void enterDetailViewForScan() override;

    // Results page.
    void onDetailAnimi(bool animi, bool start);
    void onBack();
    // The browser's clean of many photos began or ended.
    void browserCleaningChanged(bool cleaning);
    void onRestart();
    void onNewRestart();
    void onZoomOut();
    void onZoomIn();
    void onZoom();
    void onIgnore();
    void onAutoSelect();
    void setSelectSizeString();
    // SweepImageShowDelegate
    void allHasCheck(bool hasCheck) override;
    void setSelectString(const QString &text, const CustomerImagePtr &image) override;

    // Removal.
    void onCleanOnDetail();
    // With a sender the worker starts at once; without one (after the
    // confirmation) once the cleaning view has slid in.
    void onClean(bool withSender);
    void onCleanStop();
    void onShowLog();
    void onDone();
    void onDone2();
    void onDone3(bool restart);
    void onRemoveTrash();
    void onRemoveImmeddiate();
    void backFromReomve();
    // CleanReportDelegate
    void willCleanFinish() override;
    void cleanFinish() override;

    // State and parts, for the shell and tests.
    qint64 UIMode() const { return m_uiMode; }
    bool cleanOnDetail() const { return m_cleanOnDetail; }
    qint64 cleanSize() const { return m_cleanSize; }
    QStringList files() const { return m_files; }
    double zoom() const;
    // The wait of the last scan end, in milliseconds.
    int lastScanEndDelay() const { return m_lastScanEndDelay; }
    // Removals whose worker was started.
    int cleanWorkersStarted() const { return m_cleanWorkersStarted; }
    CleanResultPtr cleanResult() const { return m_cleanResult; }
    bool summaryShown() const;
    SelectFilleViewController *selectFileVC() const { return m_selectFileVC; }
    SweepImageShowVC *detailVC() const { return m_detailVC; }
    PhotoSweepCleanProgressViewController *cleanProgressVC() const { return m_cleanProgressVC; }
    CleanReportVC *cleanReportVC() const;
    QWidget *startPage() const { return m_startPage; }
    QWidget *resultsPage() const { return m_resultsPage; }
    QWidget *cleanPage() const { return m_cleanPage; }
    QWidget *cleanParentView() const { return m_cleanParentView; }
    QWidget *noCleanView() const { return m_noCleanView; }
    ImageButton *scanButton() const;
    ProgereeParentView *scanProgressView() const;
    QWidget *scanProgressParentView() const;
    QLabel *scanDetail() const { return m_scanDetail; }
    ImageButton *stopButton() const;
    ImageButton *newRestartButton() const { return m_newRestartButton; }
    ImageButton *backButton() const { return m_backButton; }
    ImageButton *restartButton() const { return m_restartButton; }
    QLabel *detailTopDes() const { return m_detailTopDes; }
    QLabel *cleanDetail() const { return m_cleanDetail; }
    ObjectButton *ignoreButton() const { return m_ignoreButton; }
    QSlider *zoomSlider() const { return m_zoomSlider; }
    ImageButton *zoomOutButton() const { return m_zoomOutButton; }
    ImageButton *zoomInButton() const { return m_zoomInButton; }
    ImageButton *autoSelectButton() const { return m_autoSelectButton; }
    ImageButton *removeSettingButton() const { return m_removeSettingButton; }
    QMenu *removeSettingMenu() const { return m_removeSettingMenu; }
    QLabel *removeTypeText() const { return m_removeTypeText; }
    ImageButton *removeButtonOnDetail() const { return m_removeButtonOnDetail; }
    ProgereeParentView *cleanProgressView() const { return m_cleanProgressView; }
    ImageButton *cleanStopButton() const { return m_cleanStopButton; }
    ImageButton *showLogButton() const { return m_showLogButton; }
    ImageButton *hideLogButton() const { return m_hideLogButton; }
    ImageButton *cleanRestartButton() const { return m_cleanRestartButton; }

protected:
    QWidget *loadView() override;

private:
    // The page builders and the layout work on the screen's parts.
    friend class PhotoSweepLayout;
    friend class PhotoSweepPages;

    void layoutPage() { PhotoSweepLayout::layoutPage(*this); }
    void layoutStartBand();
    void showPage(QWidget *page);
    void scanUI();
    void pathScanFinish(const QString &path);
    void scanFinish();
    void scanEnd(quint64 scan);
    void animi();
    void makeBrowser();
    void dropBrowser();
    void setZoomValue(double value);
    void applyRemoveMode(bool immediately);
    void handleIgnore(const CustomerImagePtr &photo);
    void addIgnore(const CustomerImagePtr &photo);
    void reallyClean();
    void startCleanWorker(quint64 clean);
    void removalEnded(quint64 clean, const CleanResultPtr &result);
    void closeCleanWhenReady();
    void handleDone(bool animate);
    void placeIgnoreButton();
    void slide(QWidget *view, int toX, std::function<void()> done = {});

    qint64 m_uiMode = 0;
    qint64 m_cleanSize = 0;
    bool m_cleanOnDetail = false;
    QStringList m_files;
    QTimer *m_timer = nullptr;
    // The scan this screen started and waits for; 0 when none.
    quint64 m_scanNumber = 0;
    bool m_scanRunning = false;
    // Stop was pressed while the scan ran.
    bool m_scanStopped = false;
    int m_lastScanEndDelay = 0;
    // The running removal: its screen ended, its result came, the summary showed.
    quint64 m_cleanNumber = 0;
    bool m_listEnded = false;
    bool m_resultCame = false;
    bool m_summaryOpen = false;
    int m_cleanWorkersStarted = 0;
    // Slides running; the layout leaves their views where they are.
    PageSlider *m_slider = nullptr;
    CleanResultPtr m_cleanResult;
    CustomerImagePtr m_ignoreImage;
    QString m_selectText;

    SelectFilleViewController *m_selectFileVC = nullptr;
    QPointer<SweepImageShowVC> m_detailVC;
    PhotoSweepCleanProgressViewController *m_cleanProgressVC = nullptr;
    QPointer<CleanReportVC> m_cleanReportVC;

    QWidget *m_page = nullptr;
    QWidget *m_startPage = nullptr;
    FolderScanBand *m_band = nullptr;
    QLabel *m_scanDetail = nullptr;
    ImageButton *m_newRestartButton = nullptr;

    QWidget *m_resultsPage = nullptr;
    QWidget *m_detailTopView = nullptr;
    QLabel *m_detailTopTitle = nullptr;
    QLabel *m_detailTopDes = nullptr;
    ImageButton *m_backButton = nullptr;
    ImageButton *m_restartButton = nullptr;
    ObjectButton *m_ignoreButton = nullptr;
    QWidget *m_detailParentView = nullptr;
    QWidget *m_detailBottomView = nullptr;
    ImageButton *m_zoomInButton = nullptr;
    QSlider *m_zoomSlider = nullptr;
    ImageButton *m_zoomOutButton = nullptr;
    ImageButton *m_autoSelectButton = nullptr;
    ImageButton *m_removeSettingButton = nullptr;
    QMenu *m_removeSettingMenu = nullptr;
    QAction *m_trashAction = nullptr;
    QAction *m_immediateAction = nullptr;
    QLabel *m_removeTypeText = nullptr;
    ImageView *m_trashButtonImage = nullptr;
    ImageButton *m_removeButtonOnDetail = nullptr;

    QWidget *m_cleanPage = nullptr;
    QLabel *m_cleanTitle = nullptr;
    QLabel *m_cleanDetail = nullptr;
    QWidget *m_cleanProgressParentView = nullptr;
    ProgereeParentView *m_cleanProgressView = nullptr;
    ImageButton *m_cleanStopButton = nullptr;
    QWidget *m_noCleanView = nullptr;
    QWidget *m_cleanParentView = nullptr;
    ImageButton *m_showLogButton = nullptr;
    ImageButton *m_hideLogButton = nullptr;
    ImageButton *m_cleanRestartButton = nullptr;
};
