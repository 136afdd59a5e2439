#pragma once

#include <QPixmap>
#include <QWidget>

#include "public/HoverTracker.h"

class ImageView;
class QLabel;

// A tab-like item with a background, an icon and a label: selected it shows
// `selectImage` behind a light label; unselected it shows nothing behind a
// dimmer label, or `enterImage` while the mouse is over it.
class TrackingView : public QWidget
{
    Q_OBJECT
public:
    explicit TrackingView(QWidget *parent = nullptr);

    // Builds the item: background 125 x 25 at (0, 3), icon 35 x 35 at (43, 30), label 125 x 24 at (0, 0).
    void setString(const QString &label, const QPixmap &enterImage, const QPixmap &selectImage, const QPixmap &icon);

    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    QPixmap selectImage() const { return m_selectImage; }
    QPixmap enterImage() const { return m_enterImage; }
    QString titleStr() const { return m_titleStr; }
    ImageView *iconImage() const { return m_iconImage; }
    ImageView *bkImage() const { return m_bkImage; }
    QLabel *labelText() const { return m_labelText; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_selected = false;
    QPixmap m_selectImage;
    QPixmap m_enterImage;
    QString m_titleStr;
    ImageView *m_iconImage = nullptr;
    ImageView *m_bkImage = nullptr;
    QLabel *m_labelText = nullptr;
    HoverTracker m_hover;
};
