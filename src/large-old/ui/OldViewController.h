#pragma once

#include <QPointer>
#include <QStringList>

#include "public/CleanReportDelegate.h"
#include "public/CleanResult.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/SelectFilleDelegate.h"
#include "toolscreen/ToolBaseViewController.h"

class ImageButton;
class ImageView;
class OldCleanViewController;
class QTimer;
class OldDetailViewController;
class ProgereeParentView;
class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QStackedWidget;
class SelectFilleViewController;

// The page of the large and old files tool: the chosen folders (Downloads by
// default), a scan with a progress bar and STOP, the results page by age,
// size and kind, and the removal of the checked files through the shared
// cleaning screen, ending on a summary of what really left the disk. The
// scan and the removal run on the global queue; everything else on the main
// thread.
class OldViewController : public ToolBaseViewController, public SelectFilleDelegate, public CleanReportDelegate
{
    Q_OBJECT
public:
    // 0 start page, 1 results page opened, 2 a removal was started.
    enum Mode { StartPage = 0, ResultsPage = 1, Removal = 2 };
    enum Page { StartFace = 0, ResultsFace = 1, CleaningFace = 2, DoneFace = 3 };

    explicit OldViewController(QObject *parent = nullptr);
    ~OldViewController() override;

    // The tool-screen contract.
    bool hasScanData() override;
    void start() override;
    void exit() override;
    void addFiles(const QStringList &paths) override;
    void enterDetailView() override;

    // Buttons.
    void onScan();
    void onStop();
    void onNewRestart();
    void onBack();
    void onCleanOnDetail();
    void onCleanStop();
    void onShowLog();
    void onDone();
    void setRemoveImmediately(bool immediately);
    // The remove-mode menu's items.
    void onRemoveTrash() { setRemoveImmediately(false); }
    void onRemoveImmeddiate() { setRemoveImmediately(true); }
    // A file of the results was ignored: the folder panel shows what is left.
    void updateWithIgnore();

    // SelectFilleDelegate
    void updateFile(bool hasEntries) override;
    void enterDetailViewForScan() override;
    // CleanReportDelegate
    void willCleanFinish() override;
    void cleanFinish() override;

    Mode uiMode() const { return m_uiMode; }
    Page page() const;
    QStringList files() const { return m_files; }
    // The removal that ended last, once its worker stored it.
    CleanResultPtr cleanResult() const { return m_cleanResult; }

    // Parts, for tests.
    SelectFilleViewController *selectVC() const { return m_selectVC; }
    OldDetailViewController *detailVC() const { return m_detailVC; }
    CleanReportVC *cleanReportVC() const { return m_cleanReportVC; }
    ProgereeParentView *progressView() const { return m_progressView; }
    ImageButton *scanButton() const { return m_scanButton; }
    ImageButton *stopButton() const { return m_stopButton; }
    ImageButton *restartButton() const { return m_restartButton; }
    ImageButton *removeButton() const { return m_removeButton; }
    ImageButton *backButton() const { return m_backButton; }
    ImageButton *cleanStopButton() const { return m_cleanStopButton; }
    ImageButton *showLogButton() const { return m_showLogButton; }
    ImageButton *doneButton() const { return m_doneButton; }
    // The remove mode: the pop-up with its trash or cross image and text,
    // and its menu of "Move to Trash" and "Remove Immediately".
    QToolButton *removeSettingButton() const { return m_removeSettingButton; }
    QMenu *removeSettingMenu() const { return m_removeSettingMenu; }
    QString trashButtonImageName() const { return m_trashImageName; }
    // "Analyzing you files..." while the scan runs.
    QLabel *scanDetailText() const { return m_scanDetail; }
    // "Scan Completed" and what to do next, once a scan ended.
    QLabel *okTitleText() const { return m_okTitleText; }
    QLabel *detailText() const { return m_detailText; }
    // The cleaning page's heading: "LARGE & OLD", "Unneeded Old Files Removal".
    QLabel *cleanTitleText() const { return m_cleanTitle; }
    QLabel *cleanDetailText() const { return m_cleanDetail; }
    // The background picture of the summary page.
    ImageView *largeImage() const { return m_largeImage; }
    QLabel *selectSizeText() const { return m_selectSizeText; }
    QLabel *completeSizeText() const;
    QLabel *completeText() const;
    OldCleanViewController *cleanProgressVC() const { return m_cleanProgressVC; }
    // The 0.1 s pulse runs while the screen is current.
    bool isPulsing() const;

protected:
    QWidget *loadView() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildStartPage();
    void buildResultsPage();
    void buildCleaningPage();
    void buildDonePage();
    void scanFinished(quint64 scan);
    void setSelectSizeString();
    void reallyClean();
    void storeResult(quint64 clean, const CleanResultPtr &result);
    void endCleanIfReady();
    void showDone(bool fromRestart);
    void showPage(Page page, bool animated = false);
    void animi();
    void setRestartShown(bool shown);
    // The band under the folders: scanning, finished, or neither.
    void setScanTexts(bool scanning, bool finished);
    void showRemoveMode(bool immediately);
    ToolScreenDelegate *app() const { return delegate(); }

    Mode m_uiMode = StartPage;
    QStringList m_files;
    quint64 m_scanNumber = 0;
    // From SCAN until the screen has taken that scan's end.
    bool m_scanRunning = false;
    // The removal whose result the page waits for; each removal starts a new one.
    quint64 m_cleanNumber = 0;
    CleanResultPtr m_cleanResult;
    bool m_cleanFinishCalled = false;
    bool m_hasCleanLog = false;

    QStackedWidget *m_pages = nullptr;
    SelectFilleViewController *m_selectVC = nullptr;
    OldDetailViewController *m_detailVC = nullptr;
    QPointer<CleanReportVC> m_cleanReportVC;
    QWidget *m_cleanHost = nullptr;
    QWidget *m_scanControls = nullptr;
    ImageButton *m_scanButton = nullptr;
    ProgereeParentView *m_progressView = nullptr;
    ImageButton *m_stopButton = nullptr;
    ImageButton *m_restartButton = nullptr;
    QWidget *m_restartBar = nullptr;
    ImageButton *m_backButton = nullptr;
    ImageButton *m_removeButton = nullptr;
    QToolButton *m_removeSettingButton = nullptr;
    QMenu *m_removeSettingMenu = nullptr;
    QAction *m_trashAction = nullptr;
    QAction *m_immediateAction = nullptr;
    QString m_trashImageName;
    QLabel *m_scanDetail = nullptr;
    QWidget *m_completeBox = nullptr;
    QLabel *m_okTitleText = nullptr;
    QLabel *m_detailText = nullptr;
    QLabel *m_cleanTitle = nullptr;
    QLabel *m_cleanDetail = nullptr;
    ImageView *m_largeImage = nullptr;
    QLabel *m_selectSizeText = nullptr;
    ProgereeParentView *m_cleanProgress = nullptr;
    ImageButton *m_cleanStopButton = nullptr;
    OldCleanViewController *m_cleanProgressVC = nullptr;
    QWidget *m_cleanPanelColumn = nullptr;
    QWidget *m_donePanelHost = nullptr;
    QTimer *m_timer = nullptr;
    ImageButton *m_showLogButton = nullptr;
    ImageButton *m_doneButton = nullptr;
    ImageButton *m_doneRestartButton = nullptr;
};
