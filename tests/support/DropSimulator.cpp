/*
 * Builds the drag events by hand and sends them straight to the widget, so the handlers have run
 * when a call returns and the event's accepted flag is the answer. drop() goes through a whole
 * drag and stops at the first refusal, while dragEnter() leaves the drag open for dragLeave() to
 * close.
 */
#include "support/DropSimulator.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

void fill(QMimeData &mime, const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    mime.setUrls(urls);
}

} // namespace

bool DropSimulator::dragEnter(QWidget *target, const QStringList &paths)
{
    // The events keep only a pointer to this data, so it has to live until the last of them has
    // been handled.
    QMimeData mime;
    fill(mime, paths);
    // In the widget's own coordinates, as its handlers expect: a widget of 200 by 100 gives (99,
    // 49).
    const QPoint centre = target->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    return enter.isAccepted();
}

void DropSimulator::dragLeave(QWidget *target)
{
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(target, &leave);
}

bool DropSimulator::drop(QWidget *target, const QStringList &paths)
{
    QMimeData mime;
    fill(mime, paths);
    const QPoint centre = target->rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(centre, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(centre, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent dropEvent(QPointF(centre), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropEvent);
    return dropEvent.isAccepted();
}
