#pragma once

#include <QList>
#include <QPointer>

#include "public/CleanReportDelegate.h"
#include "public/ui/UninstallHomeDelegate.h"
#include "startup/StartObject.h"
#include "toolscreen/ToolBaseViewController.h"

class CleanReportVC;
class CustomTableCellView;
class DisableScrollView;
class ImageButton;
class ImageView;
class NSSwitch;
class QLabel;
class StartupFunction;
class StartupItemCell;
class StartupReportRow;
class UninstallHomeViewController;

// The startup manager's page: the login items and launch agents of the
// startup item engine, each with an on/off switch and a check box. A switch
// acts at once; the checked items are switched off together behind the
// shared cleaning screen, and a report lists them. A hovered row offers Show
// in Finder and Remove; the restore button opens the settings window on its
// restore page. Main thread only; only the scan that start() runs goes to the
// global queue. The rows act on the items they show, so a list published
// meanwhile by another page cannot put a click on another item.
class StartupViewController : public ToolBaseViewController, public CleanReportDelegate, public UninstallHomeDelegate
{
    Q_OBJECT
public:
    explicit StartupViewController(QObject *parent = nullptr);
    ~StartupViewController() override;

    // The tool-screen contract.
    QWidget *getTopView() override;
    QWidget *getBottomView() override { return nullptr; }
    QWidget *getWCTopView() override;
    void start() override;
    void exit() override { }

    // Scans on the main thread and reports the count to the shell (after a grant).
    void startScan();
    void tableViewReloadData();
    void setSelectSizeString();
    void setDisableButtonStatus(bool enabled);

    // Row actions, by the row number the control carries.
    Q_INVOKABLE void onSwitch(NSSwitch *control);
    void onCheck(qint64 row, bool checked);
    void onFinder(qint64 row);
    void onRemove(qint64 row);
    // Hover reports of the rows and the list's scrolling.
    Q_INVOKABLE void enterCell(CustomTableCellView *cell);
    Q_INVOKABLE void exitCell(CustomTableCellView *cell);
    void tableClipBoundsChanged();

    // Page actions.
    void onDisable();
    void onCheckDesktop();
    void onRestore();
    void onReportDone();
    void onRemoveButton() { onReportDone(); }
    void onRemoveServers();

    // CleanReportDelegate
    void cleanFinish() override;
    // UninstallHomeDelegate
    void selectFileSuccess() override;
    void selectFileFinish() override;

    // State and parts, for the shell and tests.
    qint64 currentRow() const { return m_currentRow; }
    bool chooseDesktop() const { return m_chooseDesktop; }
    bool isAniming() const { return m_isAniming; }
    // The items the list shows, and those of the last switch-off.
    StartObjectList shownItems() const { return m_shown; }
    StartObjectList removeObjs() const { return m_removeObjs; }
    StartupItemCell *cellAt(qint64 row) const;
    StartupReportRow *reportRowAt(int row) const;
    UninstallHomeViewController *homeFolderVC() const { return m_homeFolderVC; }
    CleanReportVC *cleanReportVC() const;
    QWidget *topView() const { return m_topView; }
    QWidget *wcTopView() const { return m_wcTopView; }
    QWidget *fileSelectView() const { return m_fileSelectView; }
    QWidget *contentView() const { return m_contentView; }
    QWidget *noServerView() const { return m_noServerView; }
    QLabel *noServerText() const { return m_noServerText; }
    QWidget *firstView() const { return m_firstView; }
    QWidget *doneView() const { return m_doneView; }
    QWidget *noCleanView() const { return m_noCleanView; }
    QWidget *cleanParentView() const { return m_cleanParentView; }
    QLabel *titleText() const { return m_titleText; }
    QLabel *titleText2() const { return m_titleText2; }
    QLabel *detailTopDes() const { return m_detailTopDes; }
    DisableScrollView *scrollView() const { return m_scrollView; }
    QWidget *buttonView() const { return m_buttonView; }
    ImageButton *disableButton() const { return m_disableButton; }
    ImageView *disableImageView() const { return m_disableImageView; }
    ImageButton *cleanDesktopCheck() const { return m_cleanDesktopCheck; }
    QWidget *restoreButton() const { return m_restoreButton; }
    ImageButton *restoreButtonControl() const { return m_restoreControl; }
    QWidget *reportView() const { return m_reportView; }
    QWidget *dataShowView() const { return m_dataShowView; }
    QLabel *reportSizeText() const { return m_reportSizeText; }
    DisableScrollView *scrollView2() const { return m_scrollView2; }
    QWidget *reportButtonView() const { return m_reportButtonView; }
    ImageButton *reportDoneButton() const { return m_reportDoneButton; }
    QWidget *topLineView() const { return m_topLineView; }

protected:
    QWidget *loadView() override;

private:
    // Tells the restore page that items went on or off.
    void postUpdate();
    void buildTopView();
    void buildListPage();
    void buildDonePage();
    void setShowView();
    void setReportData(const StartObjectList &items);
    void fileSelect();
    void showAddFile();
    void updateWheelScrolling();
    void reloadRows();
    void hideButtonsOf(qint64 row);
    void refreshActionButton(bool desktopOn);
    bool anyChecked() const;
    StartObjectPtr itemAt(qint64 row) const;
    void layoutPage();
    void layoutListPage();
    void layoutDonePage();
    void layoutTopView();
    static StartupFunction &engine();

    qint64 m_currentRow = -1;
    bool m_chooseDesktop = false;
    bool m_desktopOn = false;
    bool m_isAniming = false;
    bool m_cleanFinishPending = false;
    StartObjectList m_shown;
    StartObjectList m_removeObjs;
    QList<StartupItemCell *> m_cells;
    QList<StartupReportRow *> m_reportRows;
    UninstallHomeViewController *m_homeFolderVC = nullptr;
    QPointer<CleanReportVC> m_cleanReportVC;

    QWidget *m_page = nullptr;
    QWidget *m_fileSelectView = nullptr;
    QWidget *m_noCleanView = nullptr;
    QWidget *m_cleanParentView = nullptr;
    QWidget *m_firstView = nullptr;
    QWidget *m_doneView = nullptr;

    QWidget *m_topView = nullptr;
    QWidget *m_topArea = nullptr;
    QWidget *m_wcTopView = nullptr;
    QLabel *m_titleText = nullptr;
    QLabel *m_titleText2 = nullptr;
    QLabel *m_detailTopDes = nullptr;

    QWidget *m_contentView = nullptr;
    QLabel *m_nameString = nullptr;
    QLabel *m_developerString = nullptr;
    QLabel *m_typeString = nullptr;
    DisableScrollView *m_scrollView = nullptr;
    QWidget *m_tableView = nullptr;
    QWidget *m_noServerView = nullptr;
    QLabel *m_noServerText = nullptr;
    QWidget *m_buttonView = nullptr;
    ImageButton *m_disableButton = nullptr;
    QLabel *m_optimationText = nullptr;
    ImageView *m_disableImageView = nullptr;
    ImageButton *m_cleanDesktopCheck = nullptr;
    QLabel *m_topdeskLabel = nullptr;
    QLabel *m_serverLabel = nullptr;
    QWidget *m_restoreButton = nullptr;
    ImageButton *m_restoreControl = nullptr;
    QLabel *m_restoreButtonText = nullptr;

    QWidget *m_dataShowView = nullptr;
    ImageButton *m_doneText = nullptr;
    ImageButton *m_removeBackButton = nullptr;
    QWidget *m_reportView = nullptr;
    QLabel *m_reportSizeText = nullptr;
    QWidget *m_topLineView = nullptr;
    DisableScrollView *m_scrollView2 = nullptr;
    QWidget *m_reportTableView = nullptr;
    QWidget *m_reportButtonView = nullptr;
    ImageButton *m_reportDoneButton = nullptr;
};
