#pragma once

#include <QToolButton>

// A tool button that opens its menu at once and draws the menu's arrow at
// its right edge: as wide as its text and that arrow side by side, so the
// arrow never covers the text's last letter.
class PopupToolButton : public QToolButton
{
public:
    explicit PopupToolButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The room the arrow takes beside a centred text (both sides, so the
    // text stays centred).
    int arrowRoom() const;
};
