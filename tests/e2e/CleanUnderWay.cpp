/*
 * Makes a cache large enough to catch a clean midway, watches for the private name and counts what
 * is left.
 */
#include "CleanUnderWay.h"

#include <QDir>
#include <QProcess>
#include <fcntl.h>
#include <unistd.h>

#include "platform/FileName.h"

void CleanUnderWay::makeBigCache(const QString &folder)
{
    for (int f = 0; f < folders; ++f) {
        const QString sub = folder + QStringLiteral("/part%1").arg(f);
        QDir().mkpath(sub);
        for (int i = 0; i < filesEach; ++i) {
            // The files stay empty, 200 folders of 300 making 60'000 entries. One that cannot be
            // opened is skipped.
            const int fd = ::open(FileName::encode(sub + QStringLiteral("/f%1").arg(i)).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
}

bool CleanUnderWay::waitUntilHidden(QProcess &moravel, const QString &caches)
{
    while (moravel.state() != QProcess::NotRunning) {
        // Paces the polling at about 2 ms and lets QProcess notice that the process has ended.
        moravel.waitForFinished(2);
        for (const QString &name : QDir(caches).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (name.startsWith(QLatin1String(".moravel-")))
                return true;
        }
    }
    return false;
}

int CleanUnderWay::filesLeft(const QString &folder)
{
    int left = 0;
    // Counts files exactly one folder down; a missing folder gives 0.
    for (const QString &sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        left += QDir(folder + "/" + sub).entryList(QDir::Files).size();
    return left;
}
