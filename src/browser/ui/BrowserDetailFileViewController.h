#pragma once

#include <QPersistentModelIndex>
#include <memory>

#include "browser/ui/BrowserBaseViewController.h"
#include "public/DataSource.h"
#include "public/ScaneOuputObject.h"
#include "public/ui/DropListViewControllerDelegate.h"

class DropListViewController;
class ImageButton;
class QLabel;
class QMenu;
class PrivacyItemModel;
class QTreeView;

// The items of one privacy group as an outline: a row per browser that has
// some, its items below (for history: the days, then the visits), each with
// a box that writes into the engine's items. Check all, uncheck all, a sort
// drop-down, reveal / open / information per item by hover buttons and a
// context menu, and a help tip that folds away ("BrowserTipShow" YES).
// Main thread only; the sort works on copies and writes the order back here.
class BrowserDetailFileViewController : public BrowserBaseViewController, public DropListViewControllerDelegate
{
    Q_OBJECT
public:
    // Every row is as tall: a view with rows of one height lays out a
    // hundred thousand without measuring each.
    static constexpr int itemRowHeight = 44;
    static constexpr int groupRowHeight = itemRowHeight;

    explicit BrowserDetailFileViewController(QWidget *parent = nullptr);
    ~BrowserDetailFileViewController() override;

    void enter() override;
    void update() override;
    void updateWithCheck() override;
    void resetUI() override;
    void setScrollViewHidden(bool hidden) override;

    void onAllCheck();
    void onAllDecheck();
    // The sort choices: 0 size, 1 name, 2 selection; 0 ascending, 1 descending.
    void sortBy(qint64 type, qint64 asc);
    void ascDataUpdate() override;
    void dropUp() override;
    void noDropDown() override;
    // Reveal or open, and show information, for one item.
    void onFinder(const ScaneOuputObjectPtr &item);
    void onViewer(const ScaneOuputObjectPtr &item);
    // The context menu of a row; empty for groups, cookies and no row.
    QMenu *menuFor(const QModelIndex &row);
    void onTip(bool show);
    bool tipShown() const { return m_tipShown; }

    ScaneOuputObjectList showData() const { return m_showData; }
    QTreeView *outlineView() const { return m_outline; }
    PrivacyItemModel *outlineModel() const { return m_model; }
    ScaneOuputObjectPtr itemOf(const QModelIndex &row) const;
    // The outline row of an item, invalid when it is not shown.
    QModelIndex rowOf(const ScaneOuputObjectPtr &item) const;
    // Shows these browser rows (the group's items below them) in one reset.
    void showItems(const ScaneOuputObjectList &rows);
    // Which of the three buttons shows: 0 check all, 1 half, 2 uncheck all, -1 none.
    int shownButton() const;
    ImageButton *allCheckButton() const { return m_allCheckButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }
    ImageButton *halfSelectButton() const { return m_halfSelectButton; }
    ImageButton *helpTipButton() const { return m_helpTipButton; }
    ImageButton *finderButton() const { return m_finderButton; }
    ImageButton *viewerButton() const { return m_viewerButton; }
    QWidget *okImage() const { return m_okImage; }
    QLabel *okTitleView() const { return m_okTitleView; }
    QWidget *tipView() const { return m_tipView; }
    DropListViewController *dropList() const { return m_dropList; }
    DataSource *ascData() const { return m_ascData.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadData();
    void setAllChecked(bool check);
    void setCheckButtons();
    void checksChanged();
    void hover(const QModelIndex &row);
    void layoutView();
    void showTip(bool show);
    void contextMenu(const QPoint &at);
    // The folded drop-down shows its header only.

    ScaneOuputObjectList m_showData;
    std::shared_ptr<DataSource> m_ascData = std::make_shared<DataSource>(DataSource::Size, DataSource::Ascending);
    bool m_tipShown = true;
    quint64 m_sortNumber = 0;
    QPersistentModelIndex m_hovered;

    QWidget *m_header;
    ImageButton *m_allCheckButton;
    ImageButton *m_allDecheckButton;
    ImageButton *m_halfSelectButton;
    ImageButton *m_helpTipButton;
    DropListViewController *m_dropList;
    QWidget *m_tipView;
    QLabel *m_moduleNameText;
    QLabel *m_moduleInfoText;
    QLabel *m_removeNoticeInfo;
    QTreeView *m_outline;
    // Kept apart from the outline: the filter still sees the viewport's last
    // events while the outline is half destroyed.
    QWidget *m_viewport = nullptr;
    PrivacyItemModel *m_model;
    QWidget *m_hoverButtons;
    ImageButton *m_finderButton;
    ImageButton *m_viewerButton;
    QWidget *m_okImage;
    QLabel *m_okTitleView;
    QLabel *m_okDetailView;
    QMenu *m_menu;
};
