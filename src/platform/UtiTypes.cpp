#include "platform/UtiTypes.h"

#include <QFileInfo>
#include <QMimeDatabase>

bool UtiTypes::isApplication(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    return name.size() > 4 && name.endsWith(QStringLiteral(".app"), Qt::CaseInsensitive) && info.isDir();
}

bool UtiTypes::isImage(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    const QMimeDatabase database;
    return database.mimeTypeForFile(info, QMimeDatabase::MatchDefault).name().startsWith(QStringLiteral("image/"));
}
