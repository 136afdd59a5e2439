#pragma once

#include <QRect>

#include "large-old/CustomFileInfo.h"
#include "public/ui/CustomTableCellView.h"

class ImageView;
class IndexButton;
class QLabel;

// One 44-point line of a large-and-old group: check box, the file's icon,
// name and size, and the mark of a file a removal left behind. While the
// mouse is over it the resting content (tag 300) gives way to the hover
// content (tag 301): the name, a holder for the path bar (tag 206) and the
// Show in Finder, Viewer and Ignore buttons. The pane owning the list
// reacts to the hover and the buttons.
class OldFileCell : public CustomTableCellView
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;

    // Where the resting look's parts sit in a row of the given width; the
    // painted rows of OldFileList draw them at the same places.
    struct Geometry
    {
        QRect check;
        QRect icon;
        QRect name;
        QRect mark;
        QRect size;
        // The hover look's path bar.
        QRect path;
    };
    static Geometry geometryFor(int width);

    explicit OldFileCell(QWidget *parent = nullptr);

    void setFile(const CustomFileInfoPtr &file, int row);
    CustomFileInfoPtr file() const { return m_file; }
    int row() const { return m_row; }

    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }

    // Tag 100.
    IndexButton *checkBox() const { return m_checkBox; }
    QLabel *nameText() const { return m_nameText; }
    // Tag 101.
    QLabel *sizeText() const { return m_sizeText; }
    // Tag 205.
    ImageView *cannotRemoveMark() const { return m_mark; }
    // Tags 300 and 301.
    QWidget *restContent() const { return m_rest; }
    QWidget *hoverContent() const { return m_hover; }
    // Tag 206: receives the path bar while hovered.
    QWidget *pathHolder() const { return m_pathHolder; }
    // Tags 200, 201 and 202.
    IndexButton *finderButton() const { return m_finderButton; }
    IndexButton *viewerButton() const { return m_viewerButton; }
    IndexButton *ignoreButton() const { return m_ignoreButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    CustomFileInfoPtr m_file;
    int m_row = -1;
    bool m_hovered = false;
    IndexButton *m_checkBox;
    ImageView *m_icon;
    QWidget *m_rest;
    QLabel *m_nameText;
    ImageView *m_mark;
    QWidget *m_hover;
    QLabel *m_hoverNameText;
    QWidget *m_pathHolder;
    IndexButton *m_finderButton;
    IndexButton *m_viewerButton;
    IndexButton *m_ignoreButton;
    QLabel *m_sizeText;
    QWidget *m_line;
};
