/*
 * Builds the list of installed applications and reads what a bundle or a desktop entry says about
 * itself. findApplications turns its arguments into an InventoryWalk request, and that walk calls
 * back into infoDictionary for the bundle identifiers. walkApplications instead goes through the
 * folders one at a time on the calling thread. applicationOfDesktopEntry is a chain of steps that
 * gives up with an empty string at the first one that fails. The functions share no state.
 */
#include "uninstaller/ApplicationCatalog.h"

#include <QFile>
#include <QFileInfo>

#include "platform/ConsoleLog.h"
#include "platform/JunkFolderWalk.h"
#include "platform/OutsideFile.h"
#include "platform/PlistCodec.h"
#include "public/CommonFunction.h"
#include "public/QueueAddition.h"
#include "uninstaller/InventoryWalk.h"
#include "uninstaller/LeftoverMatch.h"

namespace {
bool isBundleName(const QString &name)
{
    // The size test refuses a folder called just ".app"; "A.app", with five characters, is the
    // shortest name that passes.
    return name.size() > 4 && name.endsWith(QLatin1String(".app"));
}

// Depth-first over real folders; `visit` sees every folder entry that is not
// hidden and not a link, and answers whether to enter it. `more` is asked
// before each folder is listed; the walk ends when it says no.
template <typename Visit, typename More> void walkFolders(const QString &root, Visit visit, More more)
{
    QList<QString> stack;
    stack.reserve(100);
    QueueAddition::queuePush(stack, root);
    while (more()) {
        std::optional<QString> folder = QueueAddition::queuePop(stack);
        if (!folder)
            break;
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(*folder)) {
            // Dropping links here also keeps the walk finite, since a link back to a parent folder
            // is never pushed.
            if (!entry.isDir || entry.isLink || CommonFunction::hiddenFile(entry.name))
                continue;
            const QString path = *folder + QLatin1Char('/') + entry.name;
            if (visit(path, entry.name))
                QueueAddition::queuePush(stack, path);
        }
    }
}
} // namespace

QStringList ApplicationCatalog::homeSkipped(const QString &home)
{
    // InventoryWalk compares these paths as text, so `home` must come without a trailing slash:
    // "/Users/a/" would give "/Users/a//Library", which matches no walked path.
    return {home + QStringLiteral("/Library"), home + QStringLiteral("/.Trash")};
}

QList<ApplicationCatalog::Entry> ApplicationCatalog::findApplications(const QStringList &folders)
{
    return findApplications(folders, Bounds());
}

QList<ApplicationCatalog::Entry> ApplicationCatalog::findApplications(const QStringList &folders, const Bounds &bounds)
{
    // installerRoot stays empty, so folders are entered for bundles alone and maxFolders really
    // limits the walk. The stop flag is borrowed and must live until run returns.
    InventoryWalk::Request request;
    request.applicationRoots = folders;
    request.skipped = bounds.skipped;
    request.maxFolders = bounds.maxFolders;
    request.stop = bounds.stop;
    const InventoryWalk::Result found = InventoryWalk::run(request);
    if (found.capped)
        ConsoleLog::log(QStringLiteral("the application search ended after %1 folders").arg(bounds.maxFolders));
    return found.applications;
}

QStringList ApplicationCatalog::walkApplications(const QString &root)
{
    QStringList found;
    walkFolders(
        root,
        [&](const QString &path, const QString &) {
            if (CommonFunction::isReallyApp(path)) {
                found.append(path);
                // Answering false keeps the walk out of the bundle, so helper applications nested
                // inside it are not listed.
                return false;
            }
            return true;
        },
        [] { return true; });
    return found;
}

QVariantMap ApplicationCatalog::infoDictionary(const QString &bundlePath)
{
    // toMap gives an empty map when the list's top level is not a dictionary, so callers can look
    // up keys without checking first.
    return PlistCodec::fromFile(bundlePath + QStringLiteral("/Contents/Info.plist"), PlistCodec::kInfoListCap).toMap();
}

QString ApplicationCatalog::execProgram(const QString &exec)
{
    const QString text = exec.trimmed();
    if (text.startsWith(QLatin1Char('"'))) {
        // A quoted program keeps its spaces: "\"/Applications/My App.app/x\" %U" gives
        // "/Applications/My App.app/x". Without a closing quote the index is -1 and the result is
        // empty.
        const qsizetype end = text.indexOf(QLatin1Char('"'), 1);
        return end > 0 ? text.mid(1, end - 1) : QString();
    }
    return text.section(QLatin1Char(' '), 0, 0);
}

QString ApplicationCatalog::applicationOfDesktopEntry(const QString &desktopPath)
{
    // A desktop entry is a few kilobytes.
    const OutsideFile::Result file = OutsideFile::read(desktopPath, 1024 * 1024);
    if (!file.ok)
        return QString();
    bool inEntry = false;
    QString exec;
    for (const QByteArray &raw : file.bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // Exec lines of other groups, such as "[Desktop Action New]", are passed over, and the
        // first one in the main group wins.
        if (inEntry && line.startsWith(QLatin1String("Exec="))) {
            exec = line.mid(5);
            break;
        }
    }
    const QString program = execProgram(exec);
    // A bare command such as "env" has no folder to find a bundle from; a missing Exec line ends
    // here too, as an empty program.
    if (!program.startsWith(QLatin1Char('/')))
        return QString();
    const QString bundle = LeftoverMatch::getAppPathFromExe(program);
    // A path that comes back unchanged lies in no bundle, unless the program named is itself a
    // "*.app".
    if (bundle == program && !isBundleName(QFileInfo(program).fileName()))
        return QString();
    return CommonFunction::isApp(bundle) ? bundle : QString();
}
