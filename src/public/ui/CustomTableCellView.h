#pragma once

#include <QPointer>
#include <QWidget>

#include "public/HoverTracker.h"

// The hover-aware cell of result lists: tells its delegate `enterCell` and
// `exitCell` (slots taking a CustomTableCellView*) when the mouse crosses it,
// so the list can swap the cell's normal content (tag 300) for its hover
// content (tag 301). The hover region is reinstalled whenever the cell is
// resized or moved (a scroll of its list), whatever `addTrack` said.
class CustomTableCellView : public QWidget
{
    Q_OBJECT
public:
    explicit CustomTableCellView(QWidget *parent = nullptr);

    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QWidget *tableView() const { return m_tableView; }
    void setTableView(QWidget *tableView) { m_tableView = tableView; }
    bool addTrack() const { return m_addTrack; }

    void myAddTrackingArea();
    void myRemoveTrackingArea();
    bool hasTrackingArea() const { return m_hover.isInstalled(); }
    // What the platform asks after a change of size, position or scrolling.
    void updateTrackingAreas();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<QObject> m_delegate;
    QPointer<QWidget> m_tableView;
    bool m_addTrack = false;
    HoverTracker m_hover;
};
