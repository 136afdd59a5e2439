#pragma once

#include "large-old/CustomFileInfo.h"
#include "toolscreen/HoverRowList.h"

class OldFileCell;

// A large-and-old group's files: one painted row per file with its box,
// icon, name, size and the mark of a file a removal left. The row under the
// mouse becomes a live OldFileCell in its hover look (path bar holder,
// Finder, Viewer and Ignore), so a group of any size holds one row widget.
class OldFileList : public HoverRowList
{
    Q_OBJECT
public:
    explicit OldFileList(QWidget *parent = nullptr);
    ~OldFileList() override;

    // The files shown, in order, in one reset; no row is hovered afterwards.
    void setFiles(const CustomFileInfoList &files);
    CustomFileInfoPtr file(int row) const { return m_files.value(row); }
    int count() const { return int(m_files.size()); }

    // The live row under the mouse, if any.
    OldFileCell *hoveredRow() const;
    // The checks or marks changed: the rows shown paint again.
    void refreshRows();

signals:
    // A row's live widget came or is about to go; the pane wires and dresses it.
    void hoverChanged(OldFileCell *previous, OldFileCell *current);
    // The check box of a painted row was clicked.
    void checkToggled(int row);

protected:
    int rowCountShown() const override { return count(); }
    QVariant rowData(int row, int role) const override;
    QWidget *makeLiveRow(int row) override;
    void liveRowChanged(QWidget *previous, QWidget *current) override;
    QRect checkArea(int width) const override;
    void paintedCheckClicked(int row) override { emit checkToggled(row); }

private:
    CustomFileInfoList m_files;
};
