#pragma once

#include <QPointer>

#include "public/ScaneOuputObject.h"
#include "public/ui/RightBaseVC.h"

class ImageButton;
class ImageView;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The result pane of a grouped iTunes junk category (device backups, software
// updates): an always-expanded list of groups with their members, each with a
// check box, the size, and an Ignore button; a description panel under the
// list that "iTunesTipShow" hides; and the category's select-all control.
// The flat pane (TableRightVC) is this pane without groups and with item
// icons. Main thread only; the pane edits only check flags, and the ignore
// list through the detail page's engine.
class OutlineRightVC : public RightBaseVC
{
    Q_OBJECT
public:
    explicit OutlineRightVC(QObject *parent = nullptr);
    ~OutlineRightVC() override;

    // The pane's view, made on first use.
    QWidget *loadView();

    void update() override;
    void updateWithCheck() override;

    // The description panel: hidden when "iTunesTipShow" is YES.
    bool tipShown() const;
    void onTip(bool show);

    // The Ignore of a row: asks first unless "IgnoreWarningHidden" is set.
    void onAddIgnore(const ScaneOuputObjectPtr &item);
    // Stores the path in "iTunesIgnoreList" and takes the item out of the results.
    void addIgnore(const ScaneOuputObjectPtr &item);

    // A row's box was clicked: a group that is fully or partly checked goes
    // all off, else all on; a member toggles.
    void onCheckItem(const ScaneOuputObjectPtr &item);
    void onCheckAll(bool check);

    // For tests.
    QTreeWidget *outlineView() const { return m_tree; }
    QWidget *descriptionPanel() const { return m_tipPanel; }
    ImageButton *tipButton() const { return m_tipButton; }
    QLabel *noItemLabel() const { return m_noItemText; }
    ImageButton *checkAllButton() const { return m_allCheckButton; }
    QTreeWidgetItem *rowOf(const ScaneOuputObjectPtr &item) const;
    ScaneOuputObjectPtr itemOf(const QTreeWidgetItem *row) const;
    QList<ImageButton *> ignoreButtons() const;

protected:
    // The flat variant shows every item as a row of its own with its icon.
    virtual bool isFlat() const { return false; }
    virtual bool showsIcons() const { return false; }
    virtual void decorate(QTreeWidgetItem *row, const ScaneOuputObjectPtr &item) const;
    ScaneOuputObjectList data() const;
    void reloadRows();

private:
    QTreeWidgetItem *makeRow(const ScaneOuputObjectPtr &item, QTreeWidgetItem *parentRow);
    void refreshChecks();
    void layoutTip();
    void notifyCheck();

    QPointer<QWidget> m_root;
    QTreeWidget *m_tree = nullptr;
    QWidget *m_tipPanel = nullptr;
    ImageButton *m_tipButton = nullptr;
    ImageButton *m_allCheckButton = nullptr;
    QLabel *m_headerText = nullptr;
    QLabel *m_noItemText = nullptr;
    QList<QPair<QTreeWidgetItem *, ScaneOuputObjectPtr>> m_rows;
    bool m_filling = false;
};
