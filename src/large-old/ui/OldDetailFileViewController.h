#pragma once

#include <QList>
#include <QWidget>

#include "large-old/OldType.h"
#include "public/DataSource.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

// One display group's files: a row per record with its box, name and size,
// a cannot-remove mark for what a removal left, and a sort pop-up (size or
// name, each either way). Every box change is reported through the callback
// so the bucket list and the tool screen follow.
class OldDetailFileViewController : public QWidget
{
    Q_OBJECT
public:
    explicit OldDetailFileViewController(QWidget *parent = nullptr);

    // Shows the group's records; nullptr empties the pane.
    void setGroup(const OldTypePtr &group);
    OldTypePtr group() const { return m_group; }
    // Sort choices: 0 size, 1 name; descending or ascending.
    void sortBy(int key, bool descending);

    // The record names in shown order, for tests.
    QStringList shownNames() const;
    QCheckBox *boxOf(int row) const;
    QWidget *rowAt(int row) const;
    QComboBox *sortPopup() const { return m_sortPopup; }
    QLabel *emptyText() const { return m_emptyText; }
    void setCheckChanged(std::function<void()> changed) { m_checkChanged = std::move(changed); }

private:
    void rebuildRows();

    OldTypePtr m_group;
    // The pane owns its sort choice; the shared model only points at it while sorting.
    std::shared_ptr<DataSource> m_source = std::make_shared<DataSource>();
    QComboBox *m_sortPopup;
    QWidget *m_rowsHost;
    QVBoxLayout *m_rows;
    QLabel *m_emptyText;
    QList<QWidget *> m_rowWidgets;
    QList<QCheckBox *> m_boxes;
    std::function<void()> m_checkChanged;
};
