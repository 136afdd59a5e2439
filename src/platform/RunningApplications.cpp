/*
 * Narrows the process list to the current user's programs and adds bundle details read from disk.
 * A provider, when set, replaces the whole answer, with no filtering or sorting applied to it.
 */
#include "platform/RunningApplications.h"

#include <QFileInfo>
#include <QVariantMap>
#include <algorithm>
#include <unistd.h>

#include "platform/PlistCodec.h"
#include "platform/ProcessList.h"

QString RunningApplications::bundlePathOf(const QString &executablePath)
{
    const QStringList parts = executablePath.split(QLatin1Char('/'));
    // Starts past the empty part before the leading slash and stops before the file name, so an
    // executable itself named "x.app" is no bundle. "/opt/A.app/Contents/MacOS/A" gives
    // "/opt/A.app"; with nested bundles the outermost wins.
    for (int i = 1; i < parts.size() - 1; ++i) {
        if (parts.at(i).size() > 4 && parts.at(i).endsWith(QStringLiteral(".app"), Qt::CaseInsensitive))
            return parts.mid(0, i + 1).join(QLatin1Char('/'));
    }
    return {};
}

namespace {

std::function<QList<RunningApplication>()> &provider()
{
    static std::function<QList<RunningApplication>()> instance;
    return instance;
}

} // namespace

void RunningApplications::setProvider(std::function<QList<RunningApplication>()> source)
{
    provider() = std::move(source);
}

QList<RunningApplication> RunningApplications::list()
{
    if (provider())
        return provider()();
    QList<RunningApplication> out;
    const uint me = getuid();
    QList<RunningProcess> processes = ProcessList::processes();
    // Folder names come sorted as text, with "10" before "9"; this puts them in numeric order.
    std::sort(processes.begin(), processes.end(), [](const RunningProcess &a, const RunningProcess &b) { return a.pid < b.pid; });
    for (const RunningProcess &process : processes) {
        if (process.uid != me || process.executablePath.isEmpty())
            continue;
        RunningApplication app;
        app.pid = process.pid;
        app.executablePath = process.executablePath;
        app.bundlePath = bundlePathOf(process.executablePath);
        app.name = process.name;
        if (!app.bundlePath.isEmpty()) {
            // Drops the last suffix only: "My.Tool.app" becomes "My.Tool".
            app.name = QFileInfo(app.bundlePath).completeBaseName();
            const QVariant info = PlistCodec::fromFile(app.bundlePath + QStringLiteral("/Contents/Info.plist"), PlistCodec::kInfoListCap);
            const QVariant identifier = info.toMap().value(QStringLiteral("CFBundleIdentifier"));
            // A missing or unreadable plist, or a value that is not a string, leaves the
            // identifier empty.
            if (identifier.typeId() == QMetaType::QString)
                app.bundleIdentifier = identifier.toString();
        }
        out.append(app);
    }
    return out;
}
