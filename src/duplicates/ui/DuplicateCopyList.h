#pragma once

#include <QListView>
#include <QPointer>

#include "duplicates/DupFileInfo.h"

class DuplicateCopyRow;
class QAbstractListModel;

// The copies of the browser's current group: one painted row per copy with
// its check box, name and path. The row under the mouse becomes a live
// DuplicateCopyRow (check box, Finder and ignore buttons, the path bar's
// host), so however many copies a group has, at most one row is a widget.
class DuplicateCopyList : public QListView
{
    Q_OBJECT
public:
    explicit DuplicateCopyList(QWidget *parent = nullptr);
    ~DuplicateCopyList() override;

    // The copies shown, in order; no row is hovered afterwards.
    void setCopies(const DupFileInfoList &copies);
    DupFileInfoPtr copy(int row) const { return m_copies.value(row); }
    int count() const { return int(m_copies.size()); }

    // The live row under the mouse, if any.
    DuplicateCopyRow *hoveredRow() const { return m_hovered; }
    // Makes a row the hovered one (-1 none), as the mouse does.
    void hoverRow(int row);
    // The check box of a row, in viewport coordinates.
    QRect checkRect(int row) const;
    // The checks changed: the rows shown paint again.
    void refreshChecks();

signals:
    // A row's live widget came or is about to go; the browser wires and dresses it.
    void hoverChanged(DuplicateCopyRow *previous, DuplicateCopyRow *current);
    // The check box of a row without its live widget was clicked.
    void checkToggled(int row);

protected:
    bool viewportEvent(QEvent *event) override;

private:
    QAbstractListModel *m_model;
    DupFileInfoList m_copies;
    QPointer<DuplicateCopyRow> m_hovered;
};
