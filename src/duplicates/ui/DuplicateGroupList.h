#pragma once

#include <QListView>
#include <QStringList>
#include <functional>

#include "duplicates/FileArray.h"

class CountedListModel;

// The group list of the duplicates browser: one painted row per group with
// the first copy's name and the count of checked and all copies at the
// right. The groups arrive in one reset, so a hundred thousand of them show
// as quickly as ten. The browser says what a row's count reads.
class DuplicateGroupList : public QListView
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 40;

    explicit DuplicateGroupList(QWidget *parent = nullptr);
    ~DuplicateGroupList() override;

    // The groups in the order shown; no row is current afterwards.
    void setGroups(const FileArrayList &groups);
    FileArrayPtr group(int row) const { return m_groups.value(row); }
    void setCountText(std::function<QString(int)> countText) { m_countText = std::move(countText); }
    QString countText(int row) const { return m_countText ? m_countText(row) : QString(); }
    // The name a row shows: its first copy's file name.
    QString nameOf(int row) const { return m_names.value(row); }

    int count() const { return int(m_groups.size()); }
    int currentRow() const;
    // Selects the row and makes it current; -1 for none.
    void setCurrentRow(int row);

    // Where a row's parts sit in the viewport, as the row paints them.
    QRect countRect(int row) const;
    QRect nameRect(int row) const;

    // The counts changed: the rows shown paint again.
    void refreshCounts();

signals:
    void currentRowChanged(int row);

private:
    CountedListModel *m_model;
    FileArrayList m_groups;
    QStringList m_names;
    std::function<QString(int)> m_countText;
};
