#include "shell/StartupMarker.h"

#include <QFile>

#include "public/FileManagerAddation.h"

QString StartupMarker::path()
{
    return FileManagerAddation::homePath() + QStringLiteral("/Library/Containers/com.drom.Quillet/Data/Documents/arg.data");
}

bool StartupMarker::startsWithoutMainWindow()
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return QString::fromUtf8(file.readAll()) == QStringLiteral("YES");
}

void StartupMarker::remove()
{
    QFile::remove(path());
}
