#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <memory>

#include "public/ScaneOuputObject.h"
#include "public/ui/DropListViewControllerDelegate.h"
#include "public/ui/PathControlDelegate.h"
#include "public/ui/RightBaseVC.h"

class DataSource;
class DropListViewController;
class ImageButton;
class ItunesItemModel;
class ItunesRowDelegate;
class PathControl;
class QIcon;
class QLabel;
class QMenu;
class QTreeView;
class QVariantAnimation;

// The result pane of a grouped iTunes junk category (device backups, software
// updates): an always-expanded list of groups with their members, each with a
// check box and the size; a hovered member shows its path bar and the Show in
// Finder, info and Ignore buttons; a sort drop-down (size, name, selection),
// a context menu, an animated description panel that "iTunesTipShow" hides,
// and the category's select-all control. The flat pane (TableRightVC) is this
// pane without groups and with item icons. The rows are painted over one
// model, filled in one reset; only the hovered row has live widgets (its path
// bar and buttons), so a category of any size costs a handful of widgets.
// Main thread only; the pane edits only check flags, and the ignore list
// through the detail page's engine.
class OutlineRightVC : public RightBaseVC, public DropListViewControllerDelegate, public PathControlDelegate
{
    Q_OBJECT
public:
    static constexpr int headerHeight = 35;
    static constexpr int tipHeight = 160;

    explicit OutlineRightVC(QObject *parent = nullptr);
    ~OutlineRightVC() override;

    // The pane's view, made on first use.
    QWidget *loadView();

    void update() override;
    void updateWithCheck() override;
    void reloadData();

    // The description panel: hidden when "iTunesTipShow" is YES.
    bool tipShown() const;
    void onTip(bool show);
    // Lays the panel out, sliding when animated; an animated request while
    // one runs is dropped.
    void showTip(bool show, bool animated);
    bool isTipAnimating() const { return m_animi; }

    // The Ignore of a row: asks first unless "IgnoreWarningHidden" is set.
    void onAddIgnore(const ScaneOuputObjectPtr &item);
    // Stores the path in "iTunesIgnoreList" and takes the item out of the results.
    void addIgnore(const ScaneOuputObjectPtr &item);

    // A row's box was clicked: a group that is fully or partly checked goes
    // all off, else all on; a member toggles.
    void onCheckItem(const ScaneOuputObjectPtr &item);
    void onCheckAll(bool check);

    // Hover: one row at a time shows its path bar and buttons.
    void enterCell(const QModelIndex &row);
    void exitCell(const QModelIndex &row);
    void tableClipBoundsChanged();
    void onFinder(const ScaneOuputObjectPtr &item);
    void onViewer(const ScaneOuputObjectPtr &item);

    // The context menu for a row, its actions enabled for that row.
    QMenu *menuFor(const QModelIndex &row);
    void onFinderOnRight();
    void onViewerOnRight();
    void onAddIgnoreOnRight();

    // DropListViewControllerDelegate
    void ascDataUpdate() override;
    void noDropDown() override;
    void dropUp() override;

    // For tests.
    QTreeView *outlineView() const { return m_tree; }
    ItunesItemModel *itemModel() const { return m_model; }
    QWidget *descriptionPanel() const { return m_tipPanel; }
    QLabel *warningIcon() const { return m_warningIcon; }
    ImageButton *tipButton() const { return m_tipButton; }
    QLabel *noItemLabel() const { return m_noItemText; }
    ImageButton *checkAllButton() const { return m_allCheckButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }
    ImageButton *halfSelectButton() const { return m_halfSelectButton; }
    DropListViewController *dropList() const { return m_dropList; }
    DataSource *ascData() const { return m_ascData.get(); }
    // A row is the index of its first column; invalid where there is none.
    QModelIndex rowOf(const ScaneOuputObjectPtr &item) const;
    ScaneOuputObjectPtr itemOf(const QModelIndex &row) const;
    // The top-level items in the order shown.
    ScaneOuputObjectList shownItems() const;
    // The hovered row.
    QModelIndex currentRow() const;
    PathControl *pathBar() const;
    // The size a row shows at rest, and whether it shows it now (not while
    // its path bar and buttons lie over it).
    QString sizeText(const QModelIndex &row) const;
    bool sizeShown(const QModelIndex &row) const;
    // The buttons of the hovered row; null for any other row.
    ImageButton *finderButton(const QModelIndex &row) const;
    ImageButton *viewerButton(const QModelIndex &row) const;
    ImageButton *ignoreButton(const QModelIndex &row) const;
    // A row's box, in the list's viewport.
    QRect checkRect(const QModelIndex &row) const;
    // A row's name as the list paints it, and the tip the row shows.
    QString shownName(const QModelIndex &row) const;
    QString tipFor(const QModelIndex &row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The flat variant shows every item as a row of its own with its icon.
    virtual bool isFlat() const { return false; }
    virtual bool showsWarningIcon() const { return true; }
    // The tree's context menu ignores at once; the flat one asks first.
    virtual bool asksBeforeIgnoreOnRight() const { return false; }
    virtual QIcon iconOf(const ScaneOuputObjectPtr &item) const;
    ScaneOuputObjectList data() const;
    void reloadRows();
    void leaveHover();

private:
    // How the list lays out a row.
    QStyleOptionViewItem optionFor(const QModelIndex &row) const;
    // The hovered row's live widgets, over its size column.
    struct Hover
    {
        QPersistentModelIndex row;
        QPointer<QWidget> tail;
        QWidget *pathHost = nullptr;
        ImageButton *finder = nullptr;
        ImageButton *viewer = nullptr;
        ImageButton *ignore = nullptr;
    };
    void makeTail(const ScaneOuputObjectPtr &item);
    bool isHoverable(const QModelIndex &row) const;
    bool isHovered(const QModelIndex &row) const;
    void refreshChecks();
    void setCheckButton();
    void layoutTip();
    void layoutDropList();
    void setSortRowsShown(bool shown);
    void notifyCheck();
    ScaneOuputObjectPtr clickedItem() const;

    QPointer<QWidget> m_root;
    QWidget *m_dataShowView = nullptr;
    QTreeView *m_tree = nullptr;
    ItunesItemModel *m_model = nullptr;
    ItunesRowDelegate *m_rowDelegate = nullptr;
    // The list's viewport, whose events the pane filters; compared, never used.
    QWidget *m_viewport = nullptr;
    QWidget *m_tipPanel = nullptr;
    QLabel *m_warningIcon = nullptr;
    ImageButton *m_tipButton = nullptr;
    ImageButton *m_allCheckButton = nullptr;
    ImageButton *m_allDecheckButton = nullptr;
    ImageButton *m_halfSelectButton = nullptr;
    QLabel *m_headerText = nullptr;
    QLabel *m_noItemText = nullptr;
    DropListViewController *m_dropList = nullptr;
    ImageButton *m_dropCover = nullptr;
    std::shared_ptr<DataSource> m_ascData;
    QVariantAnimation *m_tipAnimation = nullptr;
    QMenu *m_menu = nullptr;
    QPointer<PathControl> m_pathVC;
    Hover m_hover;
    ScaneOuputObjectList m_shown;
    ScaneOuputObjectPtr m_clickedItem;
    bool m_animi = false;
};
