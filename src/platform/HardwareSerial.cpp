/*
 * Reads the serial from a file whose path is kept behind a lock, and answers the placeholder when
 * that file cannot be opened or holds nothing but white space.
 */
#include "platform/HardwareSerial.h"

#include <QFile>
#include <QMutex>

namespace {
QMutex g_lock;
QString g_sourcePath;
} // namespace

const QString HardwareSerial::PlaceholderSerial = QStringLiteral("MRVL00000000");

void HardwareSerial::setSourcePath(const QString &path)
{
    QMutexLocker locker(&g_lock);
    g_sourcePath = path;
}

QString HardwareSerial::sourcePath()
{
    QMutexLocker locker(&g_lock);
    return g_sourcePath.isEmpty() ? QStringLiteral("/sys/class/dmi/id/product_serial") : g_sourcePath;
}

QString HardwareSerial::serialNumber()
{
    QFile file(sourcePath());
    // Only root may read the firmware's serial on most systems.
    if (!file.open(QIODevice::ReadOnly))
        return PlaceholderSerial;
    // Takes 256 bytes at most; trimming drops the closing line break, so a file with only that
    // counts as empty.
    const QString serial = QString::fromUtf8(file.read(256)).trimmed();
    return serial.isEmpty() ? PlaceholderSerial : serial;
}
