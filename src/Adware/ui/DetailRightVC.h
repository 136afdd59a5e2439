#pragma once

#include <QList>
#include <QPointer>
#include <QRect>

#include "Adware/Adware.h"
#include "public/ui/RightBaseVC.h"

class ImageButton;
class QTreeWidget;
class QTreeWidgetItem;

// The findings of one adware group, in the engine's order: icon, name, size
// and check box per row, with reveal, info and ignore buttons; the group's
// select-all control above. No sort and no description panel. Main thread
// only; it edits check flags and the ignore list, and tells the group list.
class DetailRightVC : public RightBaseVC
{
    Q_OBJECT
public:
    explicit DetailRightVC(QObject *parent = nullptr);
    ~DetailRightVC() override;

    // The pane's view, made on first use.
    QWidget *loadView();

    // Shows the group at this position of the engine's groups.
    void updateIndex(qint64 index);
    void updateWithCheck() override;
    void update() override { reloadData(); }
    void reloadData();

    void onCheck(int row);
    void onAllCheck();
    void onAllDecheck();
    void onFinder(int row);
    void onViewer(int row);
    // Asks first unless "IgnoreWarningHidden" is set.
    void onIgnore(int row);
    // Stores the path in "AdwareIgnoreList" and takes the finding out of its group.
    void addIgnore(int row);

    // Parts, for tests.
    AdwareList findings() const;
    QTreeWidget *tableView() const { return m_tree; }
    QTreeWidgetItem *rowItem(int row) const;
    // A row's painted button (0 reveal, 1 info, 2 ignore), in viewport coordinates.
    QRect buttonRect(int row, int which) const;
    ImageButton *allCheckButton() const { return m_allCheckButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }
    ImageButton *halfSelectButton() const { return m_halfSelectButton; }

private:
    AdwarePtr group() const;
    void setCheckButton();
    void notifyCheck();

    QPointer<QWidget> m_root;
    QTreeWidget *m_tree = nullptr;
    ImageButton *m_allCheckButton = nullptr;
    ImageButton *m_allDecheckButton = nullptr;
    ImageButton *m_halfSelectButton = nullptr;
    AdwareList m_shown;
    bool m_filling = false;
};
