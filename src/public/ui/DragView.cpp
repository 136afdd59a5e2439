/*
 * Lets a drag land only when its mime data passes takes(), and reports its course to the delegate,
 * which may be null. Enter, move and drop each run that test, so the answer follows the flags as
 * they stand at that moment.
 */
#include "public/ui/DragView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "platform/ui/DropPaths.h"
#include "public/ui/DragViewDelegate.h"

DragView::DragView(QWidget *parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
}

bool DragView::takes(const QMimeData *mime) const
{
    // This flag wins over m_uninstall: with both set, local files are what counts.
    if (m_supportFile)
        return DropPaths::onlyLocalFiles(mime);
    return m_uninstall ? DropPaths::onlyApplications(mime) : DropPaths::onlyFolders(mime);
}

void DragView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!takes(event->mimeData())) {
        event->ignore();
        return;
    }
    if (m_delegate)
        m_delegate->enter();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DragView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!takes(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DragView::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_delegate)
        m_delegate->exit();
    event->accept();
}

void DragView::dropEvent(QDropEvent *event)
{
    const QStringList paths = DropPaths::localPaths(event->mimeData());
    // The empty check also guards paths.first() below, which needs at least one entry.
    if (!takes(event->mimeData()) || paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (!m_delegate)
        return;
    m_delegate->addFileFromDrag(paths);
    m_delegate->addURLFromDrag(QUrl::fromLocalFile(paths.first()));
}
