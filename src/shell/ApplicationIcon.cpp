#include "shell/ApplicationIcon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/ConsoleLog.h"

QString ApplicationIcon::name()
{
    return QStringLiteral("moravel");
}

QList<int> ApplicationIcon::sizes()
{
    return {16, 24, 32, 48, 64, 128, 256};
}

QString ApplicationIcon::resourcePath(int pixels)
{
    return QStringLiteral(":/app-icon/moravel-app-%1.png").arg(pixels);
}

QString ApplicationIcon::installedPath(int pixels)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/icons/hicolor/%1x%1/apps/%2.png").arg(pixels).arg(name());
}

bool ApplicationIcon::install()
{
    bool ok = true;
    for (const int pixels : sizes()) {
        QFile source(resourcePath(pixels));
        if (!source.open(QIODevice::ReadOnly)) {
            ConsoleLog::log(QStringLiteral("Moravel's icon of %1 pixels is missing from the build").arg(pixels));
            ok = false;
            continue;
        }
        const QByteArray bytes = source.readAll();
        const QString path = installedPath(pixels);
        QFile current(path);
        if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
            continue;
        current.close();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            ConsoleLog::log(QStringLiteral("cannot write Moravel's icon %1").arg(path));
            ok = false;
        }
    }
    return ok;
}
