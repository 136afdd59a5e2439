#include "support/PainterWarnings.h"

#include <QMutex>
#include <QMutexLocker>
#include <gtest/gtest.h>

namespace {

QMutex lock;
QStringList caught;
QtMessageHandler previous = nullptr;

bool isPainterWarning(const QString &message)
{
    static const char *const marks[] = {"QPainter", "Painter not active", "save/restore", "Recursive repaint", "paint device"};
    for (const char *mark : marks) {
        if (message.contains(QLatin1String(mark)))
            return true;
    }
    return false;
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && isPainterWarning(message)) {
        QMutexLocker locker(&lock);
        caught.append(message);
        return;
    }
    if (previous)
        previous(type, context, message);
}

} // namespace

PainterWarnings::PainterWarnings()
{
    QMutexLocker locker(&lock);
    caught.clear();
    previous = qInstallMessageHandler(handler);
}

PainterWarnings::~PainterWarnings()
{
    qInstallMessageHandler(previous);
    QMutexLocker locker(&lock);
    previous = nullptr;
}

QStringList PainterWarnings::messages() const
{
    QMutexLocker locker(&lock);
    return caught;
}

void PainterWarnings::expectNone(const char *where)
{
    QStringList seen;
    {
        QMutexLocker locker(&lock);
        seen.swap(caught);
    }
    for (const QString &message : std::as_const(seen))
        ADD_FAILURE() << where << ": " << message.toStdString();
}
