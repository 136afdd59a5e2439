#pragma once

#include "public/ui/CustomTableCellView.h"

class ImageAnimiView;
class ImageButton;
class ImageView;
class QLabel;
class SelectFilleViewController;

// One row of the selection panel's list: the entry's icon and path, a mark on
// the first row, the remove and reveal buttons, and the scanning spinner and
// mark. Its parts carry the tags the panel finds them by; the panel is its
// hover delegate.
class SelectFilleCell : public CustomTableCellView
{
    Q_OBJECT
public:
    enum Tag { IconTag = 105, FirstMarkTag = 102, RemoveTag = 106, RevealTag = 200, SpinnerTag = 203, ScanningMarkTag = 204 };

    SelectFilleCell(SelectFilleViewController *panel, QWidget *parent = nullptr);

    int row() const { return m_row; }
    void setEntry(int row, const QString &path);
    // Editing (0) or scanning (1).
    void setMode(int mode);
    void setRevealShown(bool shown);
    // The entry's path is not there.
    bool missing() const { return m_missing; }

    QLabel *pathText() const { return m_pathText; }
    ImageButton *removeButton() const { return m_removeButton; }
    ImageButton *revealButton() const { return m_revealButton; }
    ImageAnimiView *spinner() const { return m_spinner; }
    ImageView *scanningMark() const { return m_scanningMark; }
    ImageView *firstMark() const { return m_firstMark; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutParts();

    SelectFilleViewController *m_panel;
    int m_row = -1;
    QString m_path;
    bool m_missing = false;
    ImageView *m_icon = nullptr;
    ImageView *m_firstMark = nullptr;
    QLabel *m_pathText = nullptr;
    ImageButton *m_removeButton = nullptr;
    ImageButton *m_revealButton = nullptr;
    ImageAnimiView *m_spinner = nullptr;
    ImageView *m_scanningMark = nullptr;
};
