#pragma once

#include "public/ui/CustomTableCellView.h"
#include "startup/StartObject.h"

class ImageView;
class IndexButton;
class LeftTableRowView;
class NSSwitch;
class QLabel;

// One 48-point row of the startup list: check box (tag 107), icon, name,
// company (tag 100), "Application" or "Server" (tag 101), the Show in Finder
// (tag 102) and Remove (tag 112) buttons that show only while the pointer is
// over the row, and the on/off switch (tag 103). The switch reports to the
// cell's delegate (onSwitch); the buttons report through signals. Every
// control carries the row number.
class StartupItemCell : public CustomTableCellView
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 48;

    explicit StartupItemCell(QWidget *parent = nullptr);

    void setItem(const StartObjectPtr &item, qint64 row);
    StartObjectPtr item() const { return m_item; }
    qint64 row() const { return m_row; }

    // The check box's look; a click turns it over before checkClicked.
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    // Shows or hides the two hover buttons.
    void setButtonsVisible(bool visible);

    LeftTableRowView *rowView() const { return m_rowView; }
    IndexButton *checkBox() const { return m_checkBox; }
    ImageView *iconView() const { return m_icon; }
    QLabel *nameText() const { return m_nameText; }
    QLabel *companyText() const { return m_companyText; }
    QLabel *typeText() const { return m_typeText; }
    IndexButton *finderButton() const { return m_finderButton; }
    IndexButton *removeButton() const { return m_removeButton; }
    NSSwitch *switchButton() const { return m_switch; }

    // The file manager's icon of the item's application or file, drawn for
    // the side; the named image when there is none.
    static QPixmap itemIcon(const StartObject &item, int side, const QString &fallbackImage);

    // Where the three text columns start, for the column heads above the list.
    static int nameX() { return 84; }
    static int companyX(int width);
    static int typeX(int width);

signals:
    void checkClicked(StartupItemCell *cell);
    void finderClicked(StartupItemCell *cell);
    void removeClicked(StartupItemCell *cell);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    StartObjectPtr m_item;
    qint64 m_row = -1;
    bool m_checked = false;
    LeftTableRowView *m_rowView;
    IndexButton *m_checkBox;
    ImageView *m_icon;
    QLabel *m_nameText;
    QLabel *m_companyText;
    QLabel *m_typeText;
    IndexButton *m_finderButton;
    IndexButton *m_removeButton;
    NSSwitch *m_switch;
};
