#pragma once

#include <QWidget>

// The main window's background: rounded corners and the darker tool-list strip
// on the left, drawn like the rest while home-folder access is missing (no
// list shows then). Dragging it moves the frameless window.
class MoveWindowImageView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int stripWidth = 100;

    explicit MoveWindowImageView(QWidget *parent = nullptr);

    bool showHome() const { return m_home; }
    void setShowHome(bool home);
    // The one-click page spans the whole width: no list strip under it.
    void setStripShown(bool shown);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_home = false;
    bool m_stripShown = true;
};
