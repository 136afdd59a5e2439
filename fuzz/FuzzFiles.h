#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Puts a fuzz input on disk for the readers that take a path.
inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}
