/*
 * Reads and deletes a small marker file whose exact text decides whether this start goes without
 * the main window.
 */
#include "shell/StartupMarker.h"

#include <QFile>

#include "platform/OutsideFile.h"
#include "public/FileManagerAddation.h"

QString StartupMarker::path()
{
    return FileManagerAddation::homePath() + QStringLiteral("/Library/Containers/com.drom.Quillet/Data/Documents/arg.data");
}

bool StartupMarker::startsWithoutMainWindow()
{
    // Written by the login item; a few bytes at most.
    const OutsideFile::Result file = OutsideFile::read(path(), 64);
    return file.ok && QString::fromUtf8(file.bytes) == QStringLiteral("YES");
}

void StartupMarker::remove()
{
    QFile::remove(path());
}

bool StartupMarker::take()
{
    // Read before the delete: once the file is gone, the answer can't be had again.
    const bool withoutMainWindow = startsWithoutMainWindow();
    remove();
    return withoutMainWindow;
}
