#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>

#include "duplicates/FileArray.h"
#include "public/ui/DropListViewControllerDelegate.h"
#include "public/ui/PathControl.h"
#include "public/ui/PathControlDelegate.h"

class DataSource;
class DropListViewController;
class DuplicateCopyList;
class DuplicateCopyRow;
class DuplicateDetailDelegate;
class DuplicateGroupList;
class DuplicatePreviewView;
class ImageButton;
class MySplitView;
class QLabel;
class QMenu;
class QPushButton;
class SelectByBusyBar;

// The results browser of the duplicate finder: a kind bar filtering the
// engine's groups, the group list, the copies of the current group with
// their check boxes, a preview of the group's first copy and a path bar for
// the hovered copy. It only checks copies and ignores them; the page removes.
// Every action works on the group the list shows as current, and the
// current group is always one of the listed groups (or none). The groups
// are ordered by the browser's own sort choice, also after a sort.
class DuplicateDetailNewVC : public QWidget, public DropListViewControllerDelegate, public PathControlDelegate
{
    Q_OBJECT
public:
    static constexpr int kindAll = 10;
    static constexpr int kindGap = 11;
    // Neither side of the split gets narrower than this.
    static constexpr int splitMin = 110;

    explicit DuplicateDetailNewVC(QWidget *parent = nullptr);
    ~DuplicateDetailNewVC() override;

    DuplicateDetailDelegate *delegate() const { return m_delegate; }
    void setDelegate(DuplicateDetailDelegate *delegate) { m_delegate = delegate; }

    // Fresh data from the engine: the "All" filter, first group current.
    void enter();
    // The engine's data again, keeping the filter and the current group when still listed.
    void reload();
    void refreshPreView();
    // The page left the browser: the preview goes.
    void back();
    void resetUI();

    // The kind filter (kindAll or a FileArray::Kind).
    void setModule(int kind);
    int module() const { return m_module; }
    // Selects a listed group, -1 for none.
    void selectGroup(int row);
    int selectIndex() const { return m_selectIndex; }
    FileArrayPtr currentGroup() const;
    FileArrayList showData() const { return m_showData; }
    // A select-by rule on the current group, or on every listed group.
    // Smart on long paths works off the main thread: the page shows it and
    // the ticks come when it ends, on the groups it judged if unchanged.
    void selectCurrent(qint64 rule);
    void selectListed(qint64 rule);
    // Ends a Smart at work: no tick changes, and the page says it stopped.
    void stopSelectBy();
    SelectByBusyBar *selectByBusy() const { return m_selectByBusy; }
    // Copy row actions, by row of the current group.
    void onCheck(int row);
    void onFinder(int row);
    void onViewer(int row);
    void onIgnore(int row);
    // The right-click menu of a copies-list row: Finder and Viewer, or
    // nothing outside the rows (-1).
    QMenu *contextMenuForRow(int row);

    // DropListViewControllerDelegate: the sort choice changed.
    void ascDataUpdate() override;
    void noDropDown() override;
    void dropUp() override;
    DataSource *ascData() const { return m_ascData.get(); }
    DropListViewController *dropList() const { return m_dropList; }
    MySplitView *splitView() const { return m_split; }
    // The path bar of the hovered copy, if any.
    PathControl *pathVC() const { return m_pathVC; }
    int currentRow() const { return m_currentRow; }

    // The kind buttons shown, left to right, with their kind.
    QList<QPushButton *> shownKindButtons() const;
    QPushButton *kindButton(int kind) const;
    QString countText(int row) const;
    DuplicateCopyList *copiesList() const { return m_copiesList; }
    // The live row of the copy under the mouse, if any.
    DuplicateCopyRow *hoveredCopyRow() const;
    DuplicatePreviewView *preview() const { return m_preview; }
    QLabel *sizeText() const { return m_sizeText; }
    QLabel *noItemText() const { return m_noItemText; }
    DuplicateGroupList *groupList() const { return m_groupList; }
    QList<QPushButton *> ruleButtons() const { return m_ruleButtons; }
    // The rule highlighted for the current group (-1 none).
    qint64 highlightedRule() const;

    static QString kindTitle(int kind);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void searchData();
    void handleTypeButton();
    void reloadGroups();
    void reloadCopies();
    void refreshCountLabels();
    void showRuleHighlight();
    void addIgnore(int row);
    void layoutParts();
    void tellChecks();
    void layoutCopiesPane();
    void setSortRowsShown(bool shown);
    void enterCell(DuplicateCopyRow *row, bool enter);
    void selectSmart(const FileArrayList &groups);
    // A Smart at work is given up without a word (new data, page left).
    void forgetSelectBy();
    void selectionChanged();

    DuplicateDetailDelegate *m_delegate = nullptr;
    int m_module = kindAll;
    int m_selectIndex = -1;
    int m_currentRow = -1;
    int m_rightRow = -1;
    std::shared_ptr<DataSource> m_ascData;
    FileArrayList m_showData;
    bool m_reloading = false;

    QWidget *m_kindBar;
    QLabel *m_typeTextLabel;
    QList<QPair<int, QPushButton *>> m_kindButtons;
    MySplitView *m_split;
    DuplicateGroupList *m_groupList;
    QWidget *m_copiesPane;
    DuplicateCopyList *m_copiesList;
    QLabel *m_selectByText;
    QList<QPushButton *> m_ruleButtons;
    DuplicatePreviewView *m_preview;
    QLabel *m_sizeText;
    QLabel *m_noItemText;
    DropListViewController *m_dropList;
    ImageButton *m_dropButton;
    QPointer<PathControl> m_pathVC;
    QMenu *m_contextMenu;
    SelectByBusyBar *m_selectByBusy;
    std::shared_ptr<std::atomic_bool> m_selectByStop;
    // Tells a run's answer from a later run's.
    quint64 m_selectByRun = 0;
};
