#pragma once

#include "duplicates/DupFileInfo.h"
#include "toolscreen/HoverRowList.h"

class DuplicateCopyRow;

// The copies of the browser's current group: one painted row per copy with
// its check box, name and path. The row under the mouse becomes a live
// DuplicateCopyRow (check box, Finder and ignore buttons, the path bar's
// host), so however many copies a group has, at most one row is a widget.
class DuplicateCopyList : public HoverRowList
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
    DuplicateCopyRow *hoveredRow() const;
    // The checks changed: the rows shown paint again.
    void refreshChecks();

signals:
    // A row's live widget came or is about to go; the browser wires and dresses it.
    void hoverChanged(DuplicateCopyRow *previous, DuplicateCopyRow *current);
    // The check box of a row without its live widget was clicked.
    void checkToggled(int row);

protected:
    int rowCountShown() const override { return count(); }
    QVariant rowData(int row, int role) const override;
    QWidget *makeLiveRow(int row) override;
    void liveRowChanged(QWidget *previous, QWidget *current) override;
    QRect checkArea(int width) const override;
    void paintedCheckClicked(int row) override { emit checkToggled(row); }

private:
    DupFileInfoList m_copies;
};
