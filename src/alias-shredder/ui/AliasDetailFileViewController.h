#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "alias-shredder/AliasHelper.h"
#include "alias-shredder/AliasObj.h"
#include "public/ui/DropListViewControllerDelegate.h"

class AliasDetailFileDelegate;
class AliasFileCell;
class CustomTableCellView;
class DataSource;
class DisableScrollView;
class DropListViewController;
class ImageButton;
class ImageView;
class QLabel;

// The entries of one alias category (0 broken, 1 valid): check them one by
// one or all at once, sort them, reveal one, show its information, and
// re-point a broken one at a new target. The list is the engine's own and is
// changed in place; the results page shows the pane only between jobs.
class AliasDetailFileViewController : public QWidget, public DropListViewControllerDelegate
{
    Q_OBJECT
public:
    explicit AliasDetailFileViewController(int category, QWidget *parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    // Not owned.
    void setDelegate(AliasDetailFileDelegate *delegate) { m_delegate = delegate; }

    // Refill from the engine's list: hover cleared, rows rebuilt.
    void update();
    void enter();
    void setScrollViewHidden(bool hidden);

    // Actions, by row.
    void onCheck(int row, bool checked);
    void onAllCheck();
    void onAllDecheck();
    void onFinder(int row);
    void onViewer(int row);
    void onFix(int row);
    // Re-points the entry of the row at `target` (the open panel's answer);
    // when the engine refuses, a sheet says why and the row stays.
    bool fixRow(int row, const QString &target);
    // The sheet's sentence for a refused re-pointing of the alias `name`.
    static QString fixRefusalText(const QString &name, AliasHelper::FixOutcome outcome);

    // Hover reports of the rows; the list scrolled.
    Q_INVOKABLE void enterCell(CustomTableCellView *cell);
    Q_INVOKABLE void exitCell(CustomTableCellView *cell);
    void tableClipBoundsChanged();

    // DropListViewControllerDelegate
    void ascDataUpdate() override;
    void dropUp() override;
    void noDropDown() override;

    // State and parts, for the page and tests.
    int currentRow() const { return m_currentRow; }
    std::shared_ptr<DataSource> ascData() const { return m_ascData; }
    QList<AliasFileCell *> cells() const { return m_cells; }
    DisableScrollView *scrollView() const { return m_scrollView; }
    DropListViewController *dropList() const { return m_dropList; }
    ImageButton *allCheckButton() const { return m_allCheckButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }
    QWidget *okImage() const { return m_okImage; }
    QLabel *okTitleView() const { return m_okTitleView; }
    QLabel *okDetailView() const { return m_okDetailView; }
    ImageView *okImageView2() const { return m_okImageView2; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFixRefusal(const QString &name, AliasHelper::FixOutcome outcome);
    AliasObjList &entries() const;
    void rebuildCells();
    void setAllButtons();
    void setAll(bool check);
    void changed();
    void layoutParts();

    int m_index = 0;
    int m_currentRow = -1;
    AliasDetailFileDelegate *m_delegate = nullptr;
    std::shared_ptr<DataSource> m_ascData;
    DropListViewController *m_dropList;
    QList<AliasFileCell *> m_cells;
    DisableScrollView *m_scrollView;
    QWidget *m_tableView;
    ImageButton *m_allCheckButton;
    ImageButton *m_allDecheckButton;
    ImageButton *m_dropButton;
    QWidget *m_okImage;
    ImageView *m_okImageView2;
    QLabel *m_okTitleView;
    QLabel *m_okDetailView;
};
