#pragma once

#include "public/HoverTracker.h"
#include "public/ui/ImageButton.h"

// A tab-like image button: selected it shows `selectImage` and the selected
// title style; unselected it shows no image, or `enterImage` while the mouse
// is over it. A disabled button shows the disabled title style.
class TrackingButton : public ImageButton
{
    Q_OBJECT
public:
    explicit TrackingButton(QWidget *parent = nullptr);

    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    QPixmap selectImage() const { return m_selectImage; }
    void setSelectImage(const QPixmap &image) { m_selectImage = image; }
    QPixmap enterImage() const { return m_enterImage; }
    void setEnterImage(const QPixmap &image) { m_enterImage = image; }
    QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString &title) { m_titleStr = title; }
    // The unselected title's colour where the style's own dark grey would not
    // read on the page behind it; invalid keeps the style's colour.
    void setUnselectedTitleColor(const QColor &color) { m_unselectedTitleColor = color; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool m_selected = false;
    QPixmap m_selectImage;
    QPixmap m_enterImage;
    QString m_titleStr;
    QColor m_unselectedTitleColor;
    HoverTracker m_hover;
};
