#pragma once

#include <QHash>
#include <memory>

#include "browser/ui/BrowserBaseViewController.h"
#include "public/DataSource.h"
#include "public/ScaneOuputObject.h"
#include "public/ui/DropListViewControllerDelegate.h"

class DropListViewController;
class ImageButton;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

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
    static constexpr int groupRowHeight = 38;
    static constexpr int itemRowHeight = 44;

    explicit BrowserDetailFileViewController(QWidget *parent = nullptr);
    ~BrowserDetailFileViewController() override;

    void enter() override;
    void update() override;
    void updateWithCheck() override;
    void resetUI() override;
    void setScrollViewHidden(bool hidden) override;

    // The check box of a row: on, off, or (groups) from their items.
    void onCheck(QTreeWidgetItem *row);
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
    QMenu *menuFor(QTreeWidgetItem *row);
    void onTip(bool show);
    bool tipShown() const { return m_tipShown; }

    ScaneOuputObjectList showData() const { return m_showData; }
    QTreeWidget *outlineView() const { return m_outline; }
    ScaneOuputObjectPtr itemOf(QTreeWidgetItem *row) const { return m_items.value(row); }
    // The outline row of an item, nullptr when it is not shown.
    QTreeWidgetItem *rowOf(const ScaneOuputObjectPtr &item) const;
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
    void addRows(QTreeWidgetItem *parent, const ScaneOuputObjectList &items);
    void fillRow(QTreeWidgetItem *row, const ScaneOuputObjectPtr &item);
    void setCheckButtons();
    void checksChanged();
    // Every row's box from its item's checks, without rebuilding a row.
    void refreshChecks();
    void hover(QTreeWidgetItem *row);
    void layoutView();
    void showTip(bool show);
    void contextMenu(const QPoint &at);
    // The folded drop-down shows its header only.

    ScaneOuputObjectList m_showData;
    QHash<QTreeWidgetItem *, ScaneOuputObjectPtr> m_items;
    std::shared_ptr<DataSource> m_ascData = std::make_shared<DataSource>(DataSource::Size, DataSource::Ascending);
    bool m_reloading = false;
    bool m_tipShown = true;
    quint64 m_sortNumber = 0;
    QTreeWidgetItem *m_hovered = nullptr;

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
    QTreeWidget *m_outline;
    QWidget *m_hoverButtons;
    ImageButton *m_finderButton;
    ImageButton *m_viewerButton;
    QWidget *m_okImage;
    QLabel *m_okTitleView;
    QLabel *m_okDetailView;
    QMenu *m_menu;
};
