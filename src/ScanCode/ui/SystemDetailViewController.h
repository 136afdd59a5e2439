#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "ScanCode/ModuleData.h"
#include "ScanCode/ui/SystemDetailFileDelegate.h"

class DisableScrollView;
class ImageButton;
class ModuleCell;
class QSplitter;
class SystemDetailDelegate;
class SystemDetailFileViewController;

// The category list page of the system junk screen: on the left every junk
// category the scan produced, largest first, with its icon, name, size and a
// three-state check box, and three buttons that check or uncheck everything;
// on the right the file list of the selected category. It tells its owner
// whether anything is still checked, and remembers whether checks or sizes
// changed so the owner can refresh its totals. Main thread only, between
// scans.
class SystemDetailViewController : public QWidget, public SystemDetailFileDelegate
{
    Q_OBJECT
public:
    static constexpr int minimumListWidth = 222;

    explicit SystemDetailViewController(QWidget *parent = nullptr);
    ~SystemDetailViewController() override;

    // Not owned.
    SystemDetailDelegate *delegate() const { return m_delegate; }
    void setDelegate(SystemDetailDelegate *delegate) { m_delegate = delegate; }

    // The owner's orders.
    void reload(int category);
    void showScrollView();
    void reload();
    bool refreshFlag() const { return m_updateReport; }
    void back();
    void restart();

    // The panes' reports.
    void updateModueSize(int module) override;
    void updateWithIgnore(int module) override;

    // The pane of a category, made on first use.
    SystemDetailFileViewController *getVC(int module);
    // The user picked a row of the list.
    void selectRow(qint64 row);
    void onCheck(qint64 row);
    void onAllCheck();
    void onAllDecheck();

    // State, for the owner and tests.
    QList<ModuleData> keys() const { return m_keys; }
    qint64 currentIndex() const { return m_currentIndex; }
    SystemDetailFileViewController *shownPane() const;
    // The scrolled list of categories.
    DisableScrollView *listScrollView() const { return m_scrollView; }
    QList<ModuleCell *> cells() const { return m_cells; }
    ModuleCell *cellForModule(int module) const;
    QHash<int, SystemDetailFileViewController *> viewControllers() const { return m_viewControllers; }
    ImageButton *allCheckButton() const { return m_allCheckButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }
    ImageButton *halfSelectButton() const { return m_halfSelectButton; }
    QSplitter *splitView() const { return m_splitView; }
    QWidget *fileInfo() const { return m_fileInfo; }

private:
    // The select-all and select-none buttons' common work.
    void setAllChecked(bool on);
    void reloadData();
    void updateAllModule();
    void recomputeRow(int module);
    void setCheckButton();
    void reloadTable();
    void redrawRow(qint64 row);
    void showPane(SystemDetailFileViewController *pane);
    void layoutList();
    void layoutPanes();

    SystemDetailDelegate *m_delegate = nullptr;
    QList<ModuleData> m_keys;
    QHash<int, SystemDetailFileViewController *> m_viewControllers;
    qint64 m_currentIndex = 0;
    bool m_updateReport = false;

    QSplitter *m_splitView = nullptr;
    QWidget *m_listSide = nullptr;
    ImageButton *m_allCheckButton = nullptr;
    ImageButton *m_allDecheckButton = nullptr;
    ImageButton *m_halfSelectButton = nullptr;
    DisableScrollView *m_scrollView = nullptr;
    QWidget *m_tableView = nullptr;
    QList<ModuleCell *> m_cells;
    QWidget *m_fileInfo = nullptr;
};
