#include "support/PainterWarnings.h"

#include <QMutex>
#include <QMutexLocker>
#include <gtest/gtest.h>

namespace {

QMutex lock;
QStringList caught;
QtMessageHandler previous = nullptr;

// The openings of the complaints Qt 6 prints (qpainter.cpp, qwidget.cpp,
// qwidgetrepaintmanager.cpp), matched without regard to case.
bool isPainterWarning(const QString &message)
{
    static const char *const marks[] = {
        "QPainter::", // begin: one painter at a time; engine == 0; Painter not active; save/restore
        "Painter not active", // the same, from the painter's helpers
        "save/restore", // Unbalanced save/restore
        "QWidget::paintEngine", // a widget painted outside its paint event
        "QWidget::repaint", // Recursive repaint detected
        "Recursive repaint", // the same, from the repaint manager
        "paint device", // A paint device can only be painted by one painter at a time
        "QWidgetEffectSource", // a graphics effect's source painted while painting
    };
    for (const char *mark : marks) {
        if (message.contains(QLatin1String(mark), Qt::CaseInsensitive))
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
