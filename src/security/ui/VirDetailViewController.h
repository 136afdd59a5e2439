#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "public/ui/DropListViewControllerDelegate.h"

class DataSource;
class DropListViewController;
class ImageButton;
class ImageView;
class QLabel;
class QMenu;
class VirFindingList;

// The infected-file list of the virus scan: one painted row per finding of
// the engine's virs (see VirFindingList), Select All / Deselect All, the sort drop-down by type, name or
// selection, and an empty view when nothing was found. It edits only check
// flags and the order of virs. Main thread only.
class VirDetailViewController : public QWidget, public DropListViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int headerHeight = 52;

    explicit VirDetailViewController(QWidget *parent = nullptr);
    ~VirDetailViewController() override;

    // The screen's updateModue: checks changed.
    void setDelegate(std::function<void()> updateModue) { m_updateModue = std::move(updateModue); }

    // Before each showing and after every removal.
    void reload();
    // The checks changed since the last reload.
    bool refreshFlag() const { return m_flag; }
    void enter();
    void update();

    void onCheck(int row);
    void onAllCheck();
    void onAllDecheck();
    void onFinder(int row);
    void onViewer(int row);
    // The row's context menu: "Show in Finder" and "Viewer"; empty below
    // the last row.
    QMenu *contextMenuForRow(int row);
    void onFinderOnRight();
    void onViewerOnRight();
    void enterCell(int row);
    void exitCell(int row);
    void tableClipBoundsChanged();

    // DropListViewControllerDelegate
    void ascDataUpdate() override;
    void noDropDown() override;
    void dropUp() override;

    // Parts, for tests.
    int rowCount() const;
    qint64 currentRow() const { return m_currentRow; }
    ImageButton *allCheckButton() const { return m_allCheckButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }
    QWidget *okImage() const { return m_okImage; }
    QLabel *okTitleView() const { return m_okTitleView; }
    QLabel *okDetailView() const { return m_okDetailView; }
    VirFindingList *list() const { return m_list; }
    DropListViewController *dropList() const { return m_dropList; }
    DataSource *ascData() const { return m_ascData.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillRows();
    void setHoverShown(int row, bool shown);
    void setAllButtons();
    void setSortRowsShown(bool shown);
    void layoutParts();
    void changed();

    qint64 m_currentRow = -1;
    // The row the context menu was opened on.
    int m_rightRow = -1;
    bool m_flag = false;
    std::function<void()> m_updateModue;
    std::shared_ptr<DataSource> m_ascData;
    VirFindingList *m_list = nullptr;
    ImageButton *m_allCheckButton = nullptr;
    ImageButton *m_allDecheckButton = nullptr;
    QWidget *m_okImage = nullptr;
    QLabel *m_okTitleView = nullptr;
    QLabel *m_okDetailView = nullptr;
    DropListViewController *m_dropList = nullptr;
    ImageButton *m_dropButton = nullptr;
    QMenu *m_contextMenu = nullptr;
};
