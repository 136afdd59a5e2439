#pragma once

#include <QList>
#include <QPointer>
#include <memory>

#include "public/ScaneOuputObject.h"
#include "public/ui/DetailBaseViewController.h"
#include "public/ui/PathControl.h"
#include "public/ui/PathControlDelegate.h"

class CustomTableCellView;
class DataSource;
class FileItemCell;
class FileItemDelegate;
class FileItemModel;
class ImageButton;
class ImageView;
class KypCleanManager;
class QAction;
class QLabel;
class QListView;
class QMenu;
class SystemDetailFileDelegate;

// The file list of one junk category, the right side of the category list
// page: the category's name, its advice line and help tip, a sort pop-up,
// the category's check-all, uncheck-all and half buttons, and one painted row
// per found item (a category may hold a hundred thousand). A hovered row is
// covered by the one FileItemCell of the list, which shows the item's path
// bar and its Show in Finder, Get Info and Ignore buttons. The list is the engine's own result list of
// the category: the pane checks, sorts and ignores its items in place.
// Main thread only, and only between scans.
class SystemDetailFileViewController : public DetailBaseViewController, public PathControlDelegate
{
    Q_OBJECT
public:
    explicit SystemDetailFileViewController(QObject *parent = nullptr);
    ~SystemDetailFileViewController() override;

    int category() const { return module().toInt(); }

    // DetailBaseViewController
    void update() override;
    void enter() override;
    void resetUI() override;
    void setScrollViewHidden(bool hidden) override;

    // The items shown: the engine's list of the category, or none.
    ScaneOuputObjectList items() const;
    qint64 numberOfRows() const { return items().size(); }

    // Actions.
    void onCheck(qint64 row, bool checked);
    void onAllCheck();
    void onAllDecheck();
    void onFinder(qint64 row);
    void onViewer(qint64 row);
    void onIgnore(qint64 row);
    void onFinderOnRight();
    void onViewerOnRight();
    void onAddIgnoreOnRight();
    void onSizeSort();
    void onNameSort();
    void onSelectionSort();
    void onAscendSort();
    void onDescendSort();
    void onTip(bool show);
    // Hover reports of the rows.
    Q_INVOKABLE void enterCell(CustomTableCellView *cell);
    Q_INVOKABLE void exitCell(CustomTableCellView *cell);
    // The path bar revealed a folder.
    void goFolder() override;
    // The list scrolled.
    void tableClipBoundsChanged();
    // Applies the sort choice.
    void ascDataUpdate();
    // The context menu for a right click at a row (-1: outside every row).
    QMenu *contextMenuForRow(qint64 row);

    // Puts the item on the system junk ignore list and takes it out of the results.
    void addIgnore(const ScaneOuputObjectPtr &item);

    // State, for the page and tests.
    std::shared_ptr<DataSource> ascData() const { return m_ascData; }
    PathControl *pathVC() const { return m_pathVC; }
    bool animi() const { return m_animi; }
    // The help button is on: the tip is open or opening.
    bool tipOpen() const { return m_tipOpen; }
    qint64 ignoreIndex() const { return m_ignoreIndex; }
    qint64 rightClickedRow() const { return m_rightRow; }

    // Views. The hover cell lies over the hovered row, hidden without one.
    FileItemModel *model() const { return m_model; }
    FileItemCell *hoverCell() const { return m_hoverCell; }
    QListView *listView() const { return m_listView; }
    // Where a row is in the list's viewport.
    QRect rowRect(qint64 row) const;
    QWidget *dataShowView() const { return m_dataShowView; }
    QWidget *tipView() const { return m_tipView; }
    QWidget *okImage() const { return m_okImage; }
    ImageView *okImageView2() const { return m_okImageView2; }
    QLabel *okTitleView() const { return m_okTitleView; }
    QLabel *okDetailView() const { return m_okDetailView; }
    QLabel *moduleNameText() const { return m_moduleNameText; }
    QLabel *moduleInfoText() const { return m_moduleInfoText; }
    QLabel *removeNoticeInfo() const { return m_removeNoticeInfo; }
    QLabel *sortText() const { return m_sortText; }
    ImageButton *sortButton() const { return m_sortButton; }
    QMenu *sortMenu() const { return m_sortMenu; }
    ImageView *sortMenuImage() const { return m_sortMenuImage; }
    ImageButton *helpTipButton() const { return m_helpTipButton; }
    ImageButton *allCheckButton() const { return m_allCheckButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }
    ImageButton *halfSelectButton() const { return m_halfSelectButton; }

private:
    QWidget *buildView();
    // The select-all and select-none buttons' common work.
    void setAllChecked(bool on);
    KypCleanManager &engine() const;
    ScaneOuputObjectList *mutableItems() const;
    ScaneOuputObjectPtr itemAt(qint64 row) const;
    SystemDetailFileDelegate *fileDelegate() const;
    void reloadData();
    void setButtonsFromStatus();
    void showTip(bool show, bool animated);
    void endHover();
    void dropPathBar();
    void askIgnore(qint64 row);
    void markSortItems(QAction *chosen, int from, int to);
    void layoutView();
    // Puts the hover cell over the row (hovering it), or takes it away (-1).
    void hoverRow(qint64 row);
    // The painted row under the hover cell is left out, so its text does not show through.
    void coverRow(int row);
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::shared_ptr<DataSource> m_ascData;
    QPointer<PathControl> m_pathVC;
    bool m_animi = false;
    bool m_tipOpen = true;
    qint64 m_ignoreIndex = -1;
    qint64 m_rightRow = -1;

    QWidget *m_view = nullptr;
    QWidget *m_header = nullptr;
    QLabel *m_moduleNameText = nullptr;
    QLabel *m_removeNoticeInfo = nullptr;
    ImageButton *m_helpTipButton = nullptr;
    QWidget *m_dataShowView = nullptr;
    QWidget *m_barView = nullptr;
    ImageButton *m_allCheckButton = nullptr;
    ImageButton *m_allDecheckButton = nullptr;
    ImageButton *m_halfSelectButton = nullptr;
    QLabel *m_sortText = nullptr;
    ImageView *m_sortMenuImage = nullptr;
    ImageButton *m_sortButton = nullptr;
    QMenu *m_sortMenu = nullptr;
    QList<QAction *> m_sortItems;
    QWidget *m_tipView = nullptr;
    QLabel *m_moduleInfoText = nullptr;
    QListView *m_listView = nullptr;
    // Kept apart from the list: the filter still sees the viewport's last
    // events while the list is half destroyed.
    QWidget *m_viewport = nullptr;
    FileItemModel *m_model = nullptr;
    FileItemDelegate *m_rowPainter = nullptr;
    FileItemCell *m_hoverCell = nullptr;
    QWidget *m_okImage = nullptr;
    ImageView *m_okImageView2 = nullptr;
    QLabel *m_okTitleView = nullptr;
    QLabel *m_okDetailView = nullptr;
    QMenu *m_contextMenu = nullptr;
    int m_tipHeight = 0;
};
