#pragma once

#include <QPointer>

#include "public/CleanEndWait.h"
#include "public/CleanReportDelegate.h"
#include "public/CleanResult.h"
#include "public/ui/WuzSheetDelegate.h"
#include "toolscreen/ToolBaseViewController.h"
#include "uninstaller/ui/UninstallerReportViewController.h"

class CleanReportVC;
class ExtensionShowVC;
class ImageButton;
class ImageView;
class ProgereeParentView;
class QLabel;
class WuzSheet;

// The extensions tool screen: the start page, the scan of the six add-on
// kinds with its bar, the category list with the chosen kind's items and a
// summary line, the request to quit browsers that hold checked add-ons, and
// the removal behind the shared cleaning screen, ending on the removal report
// in extensions mode. The scan and the removal run on the global queue; the
// report gets the removed items once both the removal's own result and the
// cleaning screen's end have come, in whichever order. Main thread only.
class ExtensionViewController : public ToolBaseViewController,
                                public CleanReportDelegate,
                                public WuzSheetDelegate,
                                public UninstallerReportViewController::Delegate
{
    Q_OBJECT
public:
    enum State { Start, Scanning, Results, Removing, Report };

    explicit ExtensionViewController(QObject *parent = nullptr);
    ~ExtensionViewController() override;

    bool hasScanData() override { return m_state != Start; }

    // Actions.
    void onScan();
    void onClean();
    void onContinue();

    // CleanReportDelegate
    void willCleanFinish() override;
    void cleanFinish() override;
    // The report's back button.
    void backFromReomve() override;
    // WuzSheetDelegate: the sheet ended; the user presses REMOVE again.
    void sheetDisappear() override { }
    // From the category list after a check mark changed.
    void updateModueSize() { setSelectText(); }
    void setSelectText();
    void setUnistallButtonEnable(bool enable);

    State state() const { return m_state; }
    bool isAnimating() const { return m_animating; }
    // The result of the last removal, once it reached this thread.
    CleanResultPtr cleanResult() const { return m_cleanEnd.result().value_or(nullptr); }

    // Parts, for tests.
    ExtensionShowVC *showVC() const;
    UninstallerReportViewController *uninstallProgressVC() const;
    CleanReportVC *cleanReportVC() const;
    WuzSheet *sheet() const { return m_sheet; }
    QWidget *firstView() const { return m_firstView; }
    QWidget *destView() const { return m_destView; }
    QWidget *progressView() const { return m_progressView; }
    ProgereeParentView *progressParent() const { return m_progressParent; }
    QWidget *twoView() const { return m_twoView; }
    QWidget *dataShowView() const { return m_dataShowView; }
    QWidget *topView() const { return m_topView; }
    QWidget *noCleanView() const { return m_noCleanView; }
    QWidget *cleanParentView() const { return m_cleanParentView; }
    QWidget *reportView() const { return m_reportView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *destLabel() const { return m_destLabel; }
    QLabel *titleName() const { return m_titleName; }
    QLabel *selectCount() const { return m_selectCount; }
    ImageButton *scanButton() const { return m_scanButton; }
    ImageButton *disableButton() const { return m_disableButton; }

protected:
    QWidget *loadView() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildStart();
    void buildResults();
    void buildRemoval();
    void layoutPage();
    void scanFinished();
    void showResults();
    void startRemoval();
    void storeResult(quint64 removal, const CleanResultPtr &result);
    void endCleanIfReady();
    int pageWidth() const;

    State m_state = Start;
    bool m_animating = false;
    CleanEndWait<CleanResultPtr> m_cleanEnd;

    QWidget *m_page = nullptr;
    QWidget *m_noCleanView = nullptr;
    QWidget *m_destView = nullptr;
    ImageView *m_iconImage = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_destLabel = nullptr;
    QWidget *m_firstView = nullptr;
    ImageButton *m_scanButton = nullptr;
    QWidget *m_topView = nullptr;
    QLabel *m_titleName = nullptr;
    QWidget *m_dataShowView = nullptr;
    QWidget *m_twoView = nullptr;
    QLabel *m_selectCount = nullptr;
    ImageButton *m_disableButton = nullptr;
    QWidget *m_reportView = nullptr;
    QWidget *m_progressView = nullptr;
    ProgereeParentView *m_progressParent = nullptr;
    QWidget *m_cleanParentView = nullptr;
    WuzSheet *m_sheet = nullptr;

    QPointer<ExtensionShowVC> m_showVC;
    QPointer<UninstallerReportViewController> m_uninstallProgressVC;
    QPointer<CleanReportVC> m_cleanReportVC;
};
