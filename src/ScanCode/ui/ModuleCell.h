#pragma once

#include "public/ui/LeftTableRowView.h"

class ImageView;
class IndexButton;
class QLabel;
class ModuleData;

// A row of the junk category list: a three-state check box, the category's
// icon and name, and its size (or its number of items when they add up to
// no bytes); a category that found nothing shows a tick instead.
class ModuleCell : public LeftTableRowView
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 52;

    explicit ModuleCell(QWidget *parent = nullptr);

    // The row width that shows every scanned category's name whole, in the
    // interface language.
    static int widthForNames();

    // checkState: 0 none, 1 some, 2 all of the category's items checked.
    void setCell(const ModuleData &data, qint64 row, int checkState);

    int module() const { return m_module; }
    // Tag 100; its state is Qt::Checked, Qt::PartiallyChecked or Qt::Unchecked.
    IndexButton *checkBox() const { return m_checkBox; }
    Qt::CheckState checkState() const { return m_checkState; }
    ImageView *iconView() const { return m_icon; }
    QLabel *nameText() const { return m_nameText; }
    // Tag 101.
    QLabel *sizeText() const { return m_sizeText; }
    // Tag 102.
    ImageView *tickImage() const { return m_tick; }

signals:
    void checkClicked(ModuleCell *cell);
    void clicked(ModuleCell *cell);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int textX = 86;
    static constexpr int textRightMargin = 10;
    static void setName(QLabel *label, int module);

    int m_module = 0;
    Qt::CheckState m_checkState = Qt::Unchecked;
    IndexButton *m_checkBox;
    ImageView *m_icon;
    QLabel *m_nameText;
    QLabel *m_sizeText;
    ImageView *m_tick;
};
