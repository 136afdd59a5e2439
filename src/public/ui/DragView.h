#pragma once

#include <QWidget>

class DragViewDelegate;
class QMimeData;

// A drop target for dragged files. It holds the content of its area, so a
// drag over any of that content reaches it. Unless `supportFile` is set, a
// drag is taken only when every dragged path is an existing folder (or an
// application when `uninstall` is set); one item that fails refuses the whole
// drag.
class DragView : public QWidget
{
    Q_OBJECT
public:
    explicit DragView(QWidget *parent = nullptr);

    // Not owned.
    DragViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(DragViewDelegate *delegate) { m_delegate = delegate; }
    bool uninstall() const { return m_uninstall; }
    void setUninstall(bool uninstall) { m_uninstall = uninstall; }
    bool supportFile() const { return m_supportFile; }
    void setSupportFile(bool supportFile) { m_supportFile = supportFile; }
    // A switched-off target takes no drags; its content stays visible.
    bool targetEnabled() const { return acceptDrops(); }
    void setTargetEnabled(bool enabled) { setAcceptDrops(enabled); }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool takes(const QMimeData *mime) const;

    DragViewDelegate *m_delegate = nullptr;
    bool m_uninstall = false;
    bool m_supportFile = false;
};
