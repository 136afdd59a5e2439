#pragma once

#include <QPointer>
#include <QStringList>

#include "duplicates/ui/DuplicateDetailDelegate.h"
#include "public/CleanReportDelegate.h"
#include "public/CleanResult.h"
#include "public/ui/SelectFilleDelegate.h"
#include "toolscreen/ToolBaseViewController.h"

class CleanReportVC;
class DuplicateCleanProgressViewController;
class DuplicateDetailNewVC;
class FolderScanBand;
class ImageButton;
class PageSlider;
class ProgereeParentView;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class SelectFilleViewController;

// The duplicate finder's page: the folder panel and SCAN (UIMode 0), the
// results browser with the select-by and remove-mode menus (UIMode 1), and
// the cleaning page with the shared cleaning screen and the summary
// (UIMode 2). The scan and the removal run on the global queue; their
// results come back to the main thread. The summary of a clean opens only
// once both the cleaning screen has ended and the removal's own result has
// come, and a removal is counted once however often the summary closes.
class DuplicateViewController : public ToolBaseViewController,
                                public SelectFilleDelegate,
                                public CleanReportDelegate,
                                public DuplicateDetailDelegate
{
    Q_OBJECT
public:
    static constexpr int kIndex = 4;
    static constexpr int kToolId = 2;

    explicit DuplicateViewController(QObject *parent = nullptr);
    ~DuplicateViewController() override;

    // The tool-screen contract.
    void start() override;
    void exit() override;
    void addFiles(const QStringList &paths) override;
    bool hasScanData() override;
    void enterDetailView() override;

    // Start page.
    void onScan();
    void onStop();
    // The folder panel's add and clear-list controls.
    void onAddFile();
    void onRemoveFile();
    void updateDataFormOneScan();
    // SelectFilleDelegate
    void updateFile(bool hasEntries) override;
    void enterDetailViewForScan() override;

    // Results page.
    void onDetail();
    void onBack();
    void setSelectSizeString();
    void onSelectBy(qint64 rule);
    void onRemoveTrash();
    void onRemoveImmeddiate();
    void onCleanOnDetail();
    void reallyClean();
    // DuplicateDetailDelegate
    void allHasCheck(bool hasCheck) override;
    void updateWithIgnore() override;

    // Cleaning page.
    void onClean();
    void onCleanStop();
    void onShowLog();
    void onHideLog();
    void onDone();
    void onNewRestart();
    // CleanReportDelegate
    void willCleanFinish() override;
    void cleanFinish() override;

    // State and parts, for the shell and tests.
    qint64 UIMode() const { return m_uiMode; }
    bool cleanOnDetail() const { return m_cleanOnDetail; }
    QStringList files() const { return m_files; }
    SelectFilleViewController *selectFileVC() const { return m_selectFileVC; }
    DuplicateDetailNewVC *detailVC() const { return m_detailVC; }
    DuplicateCleanProgressViewController *cleanProgressVC() const { return m_cleanProgressVC; }
    CleanReportVC *cleanReportVC() const;
    CleanResultPtr cleanResult() const { return m_cleanResult; }
    bool summaryShown() const;
    QWidget *startPage() const { return m_startPage; }
    QWidget *resultsPage() const { return m_resultsPage; }
    QWidget *cleanPage() const { return m_cleanPage; }
    ImageButton *scanButton() const;
    QWidget *scanView() const;
    QWidget *scanImageView() const;
    ProgereeParentView *scanProgressView() const;
    ImageButton *stopButton() const;
    ImageButton *restartButton() const { return m_newRestartButton; }
    ImageButton *backButton() const { return m_dupBackButton; }
    QLabel *detailTopDes() const { return m_detailTopDes; }
    ImageButton *selectTypeButton() const { return m_selectTypeButton; }
    QMenu *selectMenu() const { return m_selectMenu; }
    ImageButton *removeSettingButton() const { return m_removeSettingButton; }
    QMenu *removeSettingMenu() const { return m_removeSettingMenu; }
    QLabel *removeTypeText() const { return m_removeTypeText; }
    ImageButton *removeButton() const { return m_removeButtonOnDetail; }
    ProgereeParentView *cleanProgressView() const { return m_cleanProgressView; }
    ImageButton *cleanStopButton() const { return m_cleanStopButton; }
    ImageButton *showLogButton() const { return m_showLogButton; }
    ImageButton *hideLogButton() const { return m_hideLogButton; }
    ImageButton *doneButton() const { return m_doneButton; }
    ImageButton *cleanRestartButton() const { return m_cleanRestartButton; }
    // The creep step the last scan's bar was given.
    float scanSpeed() const { return m_scanSpeed; }
    // A page slide is under way: Detail and Back wait for it.
    bool isAniming() const;

protected:
    QWidget *loadView() override;

private:
    void buildStartPage();
    void buildResultsPage();
    void buildCleanPage();
    void layoutPage();
    void layoutStartBand();
    void showPage(QWidget *page);
    // Brings a page in sideways from the right (or the left), or at once.
    void slidePage(QWidget *page, bool fromRight, bool animate);
    void onBackAnimi(bool animate);
    void startScanUI();
    void pathScanFinish(const QString &path);
    void scanReturned();
    void finishScan();
    void animi();
    void applyRemoveMode(bool immediately);
    void removalEnded(const CleanResultPtr &result);
    void closeCleanWhenReady();
    void onDone3(bool restart);
    void handleDone(bool animate);
    void hideCleanList();

    qint64 m_uiMode = 0;
    bool m_cleanOnDetail = false;
    QStringList m_files;
    float m_scanSpeed = 0;
    QTimer *m_timer = nullptr;
    // The running clean: its screen ended, its result came, it was counted.
    bool m_listEnded = false;
    bool m_resultCame = false;
    bool m_counted = false;
    bool m_summaryOpen = false;
    bool m_logShown = false;
    CleanResultPtr m_cleanResult;

    SelectFilleViewController *m_selectFileVC = nullptr;
    DuplicateDetailNewVC *m_detailVC = nullptr;
    DuplicateCleanProgressViewController *m_cleanProgressVC = nullptr;
    QPointer<CleanReportVC> m_cleanReportVC;

    QWidget *m_page = nullptr;
    QWidget *m_shownPage = nullptr;
    PageSlider *m_slider = nullptr;
    QWidget *m_startPage = nullptr;
    FolderScanBand *m_band = nullptr;
    ImageButton *m_newRestartButton = nullptr;

    QWidget *m_resultsPage = nullptr;
    QWidget *m_detailTopView = nullptr;
    QLabel *m_detailTopTitle = nullptr;
    QLabel *m_detailTopDes = nullptr;
    ImageButton *m_dupBackButton = nullptr;
    ImageButton *m_selectTypeButton = nullptr;
    QMenu *m_selectMenu = nullptr;
    ImageButton *m_removeSettingButton = nullptr;
    QMenu *m_removeSettingMenu = nullptr;
    QAction *m_trashAction = nullptr;
    QAction *m_immediateAction = nullptr;
    QLabel *m_removeTypeText = nullptr;
    ImageButton *m_removeButtonOnDetail = nullptr;
    QWidget *m_detailParentView = nullptr;

    QWidget *m_cleanPage = nullptr;
    QLabel *m_cleanTitle = nullptr;
    QLabel *m_cleanDetail = nullptr;
    ProgereeParentView *m_cleanProgressView = nullptr;
    ImageButton *m_cleanStopButton = nullptr;
    QWidget *m_cleanParentView = nullptr;
    QWidget *m_cleanProgressListParent = nullptr;
    ImageButton *m_showLogButton = nullptr;
    ImageButton *m_hideLogButton = nullptr;
    ImageButton *m_doneButton = nullptr;
    ImageButton *m_cleanRestartButton = nullptr;
};
