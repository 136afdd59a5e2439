#pragma once

#include "alias-shredder/AliasObj.h"
#include "public/ui/CustomTableCellView.h"

class ImageView;
class IndexButton;
class QLabel;

// One row of an alias list: check box, icon, name and size; while the mouse
// is over it the folder that holds the alias and the reveal, information
// and (for broken aliases) re-pointing buttons.
class AliasFileCell : public CustomTableCellView
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;

    explicit AliasFileCell(QWidget *parent = nullptr);

    void setEntry(const AliasObjPtr &entry, int row);
    AliasObjPtr entry() const { return m_entry; }
    int row() const { return m_row; }
    // The hover controls: the folder text and buttons; re-pointing only where offered.
    void setHoverShown(bool shown, bool withFix);

    // Tag 100.
    IndexButton *checkBox() const { return m_checkBox; }
    QLabel *nameText() const { return m_nameText; }
    // Tag 101.
    QLabel *sizeText() const { return m_sizeText; }
    // Tag 300.
    QLabel *folderText() const { return m_folderText; }
    // Tags 200, 201, 202.
    IndexButton *finderButton() const { return m_finderButton; }
    IndexButton *viewerButton() const { return m_viewerButton; }
    IndexButton *fixButton() const { return m_fixButton; }
    // Tag 205: the last removal failed.
    ImageView *cannotRemoveMark() const { return m_mark; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    AliasObjPtr m_entry;
    int m_row = -1;
    IndexButton *m_checkBox;
    ImageView *m_icon;
    QLabel *m_nameText;
    QLabel *m_folderText;
    QLabel *m_sizeText;
    IndexButton *m_finderButton;
    IndexButton *m_viewerButton;
    IndexButton *m_fixButton;
    ImageView *m_mark;
    QWidget *m_line;
};
