#include "shell/UnfinishedWork.h"

#include <QFile>
#include <QSaveFile>

#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/OutsideFile.h"

namespace {

// A few names; anything longer is not this file.
constexpr qint64 kMaximumSize = 4096;

void write(const QStringList &tools)
{
    if (tools.isEmpty()) {
        QFile::remove(UnfinishedWork::path());
        return;
    }
    QSaveFile file(UnfinishedWork::path());
    if (!file.open(QIODevice::WriteOnly) || file.write(tools.join(QLatin1Char('\n')).toUtf8() + '\n') < 0 || !file.commit())
        ConsoleLog::log(QStringLiteral("cannot record the work in progress in %1").arg(UnfinishedWork::path()));
}

} // namespace

QString UnfinishedWork::path()
{
    return AppPaths::dataPath() + QStringLiteral("/unfinished-work");
}

QStringList UnfinishedWork::tools()
{
    const OutsideFile::Result file = OutsideFile::read(path(), kMaximumSize, OutsideFile::NoLinks);
    if (!file.ok)
        return {};
    return QString::fromUtf8(file.bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void UnfinishedWork::began(const QString &tool)
{
    QStringList listed = tools();
    if (listed.contains(tool))
        return;
    listed.append(tool);
    write(listed);
}

void UnfinishedWork::ended(const QString &tool)
{
    QStringList listed = tools();
    if (listed.removeAll(tool) > 0)
        write(listed);
}

QStringList UnfinishedWork::takeCutShort()
{
    const QStringList left = tools();
    QFile::remove(path());
    return left;
}
