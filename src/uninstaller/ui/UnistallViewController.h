#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "public/CleanEndWait.h"
#include "public/CleanReportDelegate.h"
#include "public/CleanResult.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/UninstallHomeDelegate.h"
#include "public/ui/WuzSheetDelegate.h"
#include "toolscreen/GuideDelegate.h"
#include "toolscreen/GuideViewController.h"
#include "toolscreen/ToolBaseViewController.h"
#include "uninstaller/ui/UninstallerReportViewController.h"

class AppDetailViewController;
class AppSelectViewController;
class ImageAnimiView;
class ImageButton;
class ImageView;
class ProgereeParentView;
class QLabel;
class UninstallResultPane;
class UninstallSummaryStrip;
class QLineEdit;
class QMenu;
class TrackingButton;
class UninstallHomeViewController;
class WuzSheet;

// The uninstaller's tool screen: the home-folder grant, the start page (drop,
// pick or scan all applications), the list with its files pane, search, type
// bar, removal mode and REMOVE, and the removal: running applications asked
// to quit, a confirmation, the shared cleaning screen, the removal report and
// the result pane with its log. The scan, the adding and the removal run on
// the global queue and come back to the main thread; the result pane opens
// once both the cleaning screen's end and that removal's own result have
// come. Main thread only.
class UnistallViewController : public ToolBaseViewController,
                               public UninstallHomeDelegate,
                               public CleanReportDelegate,
                               public WuzSheetDelegate,
                               public GuideDelegate,
                               public UninstallerReportViewController::Delegate
{
    Q_OBJECT
public:
    enum State { NoAccess, StartPage, Scanning, List, Removing, Result, Log };

    explicit UnistallViewController(QObject *parent = nullptr);
    ~UnistallViewController() override;

    // Switches the Trash watcher itself (the shell's); the screen stores the
    // choice and switches the login item.
    void setTrashWatcherSwitch(std::function<void(bool)> watcher);

    // The tool-screen contract.
    void start() override;
    void exit() override;
    void exitGuideNoAnimi() override;
    void uninstallAppWithOut(const QStringList &paths) override;
    bool hasScanData() override;

    // Hand-over from the start page, the Finder service and the add panel.
    void selectAppFinish(const QStringList &paths);
    // Applications, or ".desktop" entries whose program lies in a bundle.
    static bool isApplication(const QString &path);

    // Actions.
    void onScan();
    void onAddApp();
    void onApplication() { switchType(0); }
    void onWidgets() { switchType(1); }
    void onPlugin() { switchType(2); }
    void onPrefrences() { switchType(3); }
    void onCleanSearch();
    void onRemoveTrash();
    void onRemoveImmeddiate();
    void onSettingDemo();
    void onRestart();
    void onBackHome();
    // The volume chooser: only "/" is taken.
    void openPanel();
    void onClean();
    void onStop();
    void onShowLog();
    void onDone2() { onDone3(false); }
    void onDone3(bool fromLog);
    void onDone();

    // From the list pane.
    void allHasCheck(bool any) { setUnistallButtonEnable(any); }
    void sortData();
    void serSearchText();

    // UninstallHomeDelegate
    void selectFileFinish() override;
    void selectFileSuccess() override;
    // CleanReportDelegate
    void willCleanFinish() override;
    void cleanFinish() override;
    // WuzSheetDelegate
    void sheetDisappear() override;
    // GuideDelegate
    void exitGuide() override;
    // The report's back button.
    void backFromReomve() override { onDone(); }

    State state() const { return m_state; }
    bool doing() const { return m_doing; }
    bool isAnimil() const { return m_isAnimil; }
    // The result of the removal that ran last, once it reached this thread.
    CleanResultPtr cleanResult() const { return m_cleanEnd.result().value_or(nullptr); }
    // How often a removal's figures went to the shell's running total.
    int countedResults() const { return m_countedResults; }

    // Parts, for tests.
    UninstallHomeViewController *homeFolderVC() const { return m_homeFolderVC; }
    AppSelectViewController *appSelectVC() const { return m_appSelectVC; }
    AppDetailViewController *appVC() const { return m_appVC; }
    UninstallerReportViewController *uninstallProgressVC() const { return m_uninstallProgressVC; }
    CleanReportVC *cleanReportVC() const { return m_cleanReportVC; }
    WuzSheet *sheet() const { return m_sheet; }
    GuideViewController *guideVC() const { return m_guideVC; }
    QWidget *demoRow() const { return m_demoRow; }
    ImageButton *guideButton() const { return m_guideButton; }
    QWidget *fileSelectView2() const { return m_fileSelectView2; }
    QWidget *reportParentView() const { return m_reportParentView; }
    QWidget *appParentView() const { return m_appParentView; }
    QWidget *cleanParentView() const { return m_cleanParentView; }
    QWidget *noCleanView() const { return m_noCleanView; }
    QWidget *cleanView() const { return m_cleanView; }
    QWidget *warningView() const { return m_warningView; }
    ImageButton *scanBottomButton() const { return m_scanBottomButton; }
    ProgereeParentView *scanBottomProgress() const { return m_scanBottomProgress; }
    QLineEdit *searchTextFeild() const { return m_searchTextFeild; }
    ImageButton *searchCleanButton() const { return m_searchCleanButton; }
    QList<TrackingButton *> typeButtons() const { return m_typeButtons; }
    ImageButton *addFileButton() const { return m_addFileButton; }
    ImageButton *unistallButton() const { return m_unistallButton; }
    ImageButton *removeSettingButton() const { return m_removeSettingButton; }
    QMenu *removeSettingMenu() const { return m_removeSettingMenu; }
    QLabel *removeTypeText() const { return m_removeTypeText; }
    QLabel *titleDesText() const { return m_titleDesText; }
    ImageButton *restartButton() const { return m_restartButton; }
    ImageButton *uninstallDemoButton() const { return m_uninstallDemoButton; }
    ImageButton *stopButton() const { return m_stopButton; }
    ImageButton *showLogButton() const { return m_showLogButton; }
    ImageButton *doneButton() const { return m_doneButton; }
    ImageButton *hideLogButton() const { return m_hideLogButton; }
    QLabel *unintsallText() const { return m_unintsallText; }
    QLabel *cleanDetail4() const { return m_cleanDetail4; }
    ProgereeParentView *progressView() const { return m_progressView; }

protected:
    QWidget *loadView() override;

private:
    void buildPage();
    void buildStartArea();
    void buildList();
    void buildRemoval();
    void buildGuide();
    void layoutPage();
    void showAppSelectView();
    void searchApp(const QStringList &paths);
    void listStep();
    void switchType(int kind);
    void setUnistallButtonEnable(bool enable);
    void setSelectSizeString();
    void showRemoveMode();
    void uninstallApp();
    void reallyClean();
    // The engine's removal returned: the work ends here, the page's slides after it.
    void storeResult(quint64 removal, const CleanResultPtr &result);
    void openResultIfReady();
    void showListControls(bool shown);
    int pageWidth() const;
    bool isDoingMemory() const;

    State m_state = NoAccess;
    bool m_doing = false;
    bool m_isAnimil = false;
    std::function<void(bool)> m_watcher;
    // The removal whose result the screen waits for; each REMOVE starts a new one.
    CleanEndWait<CleanResultPtr> m_cleanEnd;
    bool m_resultShown = false;
    int m_countedResults = 0;

    QWidget *m_page = nullptr;
    UninstallHomeViewController *m_homeFolderVC = nullptr;
    AppSelectViewController *m_appSelectVC = nullptr;
    AppDetailViewController *m_appVC = nullptr;
    QPointer<UninstallerReportViewController> m_uninstallProgressVC;
    QPointer<CleanReportVC> m_cleanReportVC;
    WuzSheet *m_sheet = nullptr;
    QPointer<GuideViewController> m_guideVC;
    QPointer<ImageButton> m_guideButton;

    QWidget *m_fileSelectView2 = nullptr;
    QWidget *m_reportParentView = nullptr;
    QWidget *m_appSelectView = nullptr;
    QWidget *m_scanBottomView = nullptr;
    ImageButton *m_scanBottomButton = nullptr;
    QWidget *m_scanBottomProgressView = nullptr;
    ProgereeParentView *m_scanBottomProgress = nullptr;
    QWidget *m_demoRow = nullptr;
    ImageButton *m_uninstallDemoButton = nullptr;
    QLabel *m_uninstallDemText = nullptr;
    QWidget *m_warningView = nullptr;

    QWidget *m_appParentView = nullptr;
    QWidget *m_typeView = nullptr;
    QList<TrackingButton *> m_typeButtons;
    QLineEdit *m_searchTextFeild = nullptr;
    ImageButton *m_searchCleanButton = nullptr;
    QWidget *m_appHolder = nullptr;
    QWidget *m_bottomView = nullptr;
    QWidget *m_bottomButtonView = nullptr;
    ImageButton *m_restartButton = nullptr;
    ImageButton *m_addFileButton = nullptr;
    QWidget *m_addLoadingView = nullptr;
    ImageAnimiView *m_addLoading = nullptr;
    QWidget *m_removeSettingView = nullptr;
    ImageButton *m_removeSettingButton = nullptr;
    QMenu *m_removeSettingMenu = nullptr;
    QLabel *m_removeTypeText = nullptr;
    ImageView *m_removeSettingImage = nullptr;
    QLabel *m_titleDesText = nullptr;
    ImageButton *m_unistallButton = nullptr;
    ImageButton *m_backHomeButton = nullptr;

    QWidget *m_cleanParentView = nullptr;
    QWidget *m_noCleanView = nullptr;
    UninstallResultPane *m_resultPane = nullptr;
    UninstallSummaryStrip *m_summaryStrip = nullptr;
    QLabel *m_unintsallText = nullptr;
    QLabel *m_cleanDetail4 = nullptr;
    QWidget *m_cleanListParentView = nullptr;
    QWidget *m_showLogView = nullptr;
    ImageButton *m_showLogButton = nullptr;
    ImageButton *m_doneButton = nullptr;
    QWidget *m_cleanView = nullptr;
    QWidget *m_cleanHolder = nullptr;
    QWidget *m_doneView = nullptr;
    ImageButton *m_hideLogButton = nullptr;
    QWidget *m_progressParentView = nullptr;
    ProgereeParentView *m_progressView = nullptr;
    ImageButton *m_stopButton = nullptr;
};
