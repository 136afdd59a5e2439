#pragma once

#include <QWidget>

class ImageView;
class IndexButton;
class QLabel;

// A row of the alias results' category list: icon, title, a three-state
// check box and the count, or a status image when the category is empty.
class AliasModuleCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 60;

    explicit AliasModuleCell(int category, QWidget *parent = nullptr);

    int category() const { return m_category; }
    // Redraws the row from the engine's list of its category.
    void setCell(bool selected);
    bool isSelected() const { return m_selected; }

    QLabel *titleText() const { return m_title; }
    // Tags 100, 101, 102.
    IndexButton *checkBox() const { return m_checkBox; }
    QLabel *countText() const { return m_count; }
    ImageView *statusImage() const { return m_status; }

signals:
    void clicked(int category);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_category;
    bool m_selected = false;
    ImageView *m_icon;
    QLabel *m_title;
    IndexButton *m_checkBox;
    QLabel *m_count;
    ImageView *m_status;
};
