/*
 * Finds application bundles and installer files in a single pass over the folder trees. run passes
 * its roots to JunkFolderWalk::walkTree, which asks Walk::visit about the entries it lists; visit
 * records finds and answers whether to go deeper. Visits may come from several threads at once, so
 * m_lock guards the result and the set of seen paths, while the folder count and the cap flag are
 * atomic. take sorts and hands out the result once the walk is over.
 */
#include "uninstaller/InventoryWalk.h"

#include <QMutex>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <sys/stat.h>

#include "platform/JunkFolderWalk.h"

namespace {

bool endsWith(const char *name, size_t length, const char *suffix)
{
    const size_t n = std::strlen(suffix);
    // The strict comparison asks for at least one byte before the suffix and keeps memcmp inside
    // the name: "a.pkg" passes, ".pkg" does not.
    return length > n && std::memcmp(name + length - n, suffix, n) == 0;
}

// `path` lies below `folder` (not the folder itself).
bool isBelow(const QString &path, const QString &folder)
{
    // An empty folder has nothing below it, which is how an empty installerRoot turns off the
    // search for installers.
    if (folder.isEmpty() || path.size() <= folder.size() || !path.startsWith(folder))
        return false;
    // A matching prefix must end at a slash: "/a/bc" is not below "/a/b". A folder such as "/"
    // already ends in one.
    return folder.endsWith(QLatin1Char('/')) || path.at(folder.size()) == QLatin1Char('/');
}

bool isAtOrBelow(const QString &path, const QString &folder)
{
    return path == folder || isBelow(path, folder);
}

class Walk
{
public:
    explicit Walk(const InventoryWalk::Request &request)
        : m_request(request)
        , m_appFolders(int(request.applicationRoots.size()))
    {
        // A skipped folder counts below the roots it lies in, never as a root.
        for (const QString &root : request.applicationRoots) {
            for (const QString &skipped : request.skipped) {
                // A skipped folder equal to the root is not recorded. With roots "/h" and
                // "/h/Library" and "/h/Library" skipped, the pair counts against "/h" alone, and
                // the Library is still searched as a root of its own.
                if (isBelow(skipped, root))
                    m_skippedBelow.append({root, skipped});
            }
        }
    }

    JunkFolderWalk::Visit visit(const QString &path, const JunkFolderWalk::Entry &entry, const JunkFolderWalk::Place &place)
    {
        const size_t length = std::strlen(place.name);
        if (entry.isRegular) {
            // The place is checked as well as the name, since the walk may also list application
            // roots outside installerRoot.
            if (InventoryWalk::isInstallerName(place.name, length) && isBelow(path, m_request.installerRoot)) {
                QMutexLocker locker(&m_lock);
                m_result.installers.append(path);
            }
            return JunkFolderWalk::Visit::Skip;
        }
        // Hidden folders and links are never entered, bundles never below.
        if (!entry.isDir || place.name[0] == '.')
            return JunkFolderWalk::Visit::Skip;
        const bool forApplications = lookedForApplications(path);
        if (endsWith(place.name, length, ".app")) {
            if (forApplications)
                addApplication(path, place);
            // Nothing named "*.app" is entered, even if it has no Info.plist or lies where bundles
            // are not looked for.
            return JunkFolderWalk::Visit::Skip;
        }
        // This comes before the cap because installer files must be found everywhere below their
        // root, so these folders are neither counted nor limited.
        if (isBelow(path, m_request.installerRoot))
            return JunkFolderWalk::Visit::Enter;
        if (!forApplications)
            return JunkFolderWalk::Visit::Skip;
        // fetch_add returns the count before adding: with two roots and a cap of 3, the first
        // folder sees 2 and is entered, the next sees 3 and is refused. Folders already accepted
        // are still listed.
        if (m_request.maxFolders > 0 && m_appFolders.fetch_add(1) >= m_request.maxFolders) {
            m_capped = true;
            return JunkFolderWalk::Visit::Skip;
        }
        return JunkFolderWalk::Visit::Enter;
    }

    // Reads without the lock and moves the result out, so it may be called once, after the last
    // visit.
    InventoryWalk::Result take()
    {
        InventoryWalk::Result result = std::move(m_result);
        // Parallel visits append in no fixed order; the path breaks ties between equal names so
        // that the order is repeatable.
        std::stable_sort(result.applications.begin(), result.applications.end(),
            [](const ApplicationCatalog::Entry &a, const ApplicationCatalog::Entry &b) {
                const int order = QString::compare(a.displayName, b.displayName, Qt::CaseInsensitive);
                return order != 0 ? order < 0 : a.path < b.path;
            });
        result.installers.sort();
        result.capped = m_capped.load();
        result.stopped = m_request.stop && m_request.stop->load();
        return result;
    }

private:
    // Below an application root and not at or below a folder skipped in it.
    bool lookedForApplications(const QString &path) const
    {
        // With overlapping roots, one root that does not skip the path is enough.
        for (const QString &root : m_request.applicationRoots) {
            if (!isBelow(path, root))
                continue;
            const bool skipped = std::any_of(m_skippedBelow.begin(), m_skippedBelow.end(),
                [&](const std::pair<QString, QString> &s) { return s.first == root && isAtOrBelow(path, s.second); });
            if (!skipped)
                return true;
        }
        return false;
    }

    void addApplication(const QString &path, const JunkFolderWalk::Place &place)
    {
        // Looked at through the walk's folder; Info.plist itself may be a link.
        const QByteArray info = QByteArray(place.name) + "/Contents/Info.plist";
        struct stat st;
        if (::fstatat(place.folder, info.constData(), &st, 0) != 0 || !S_ISREG(st.st_mode))
            return;
        {
            QMutexLocker locker(&m_lock);
            // Looking and inserting under one lock lets a single thread add a path that is reached
            // from two roots.
            if (m_seen.contains(path))
                return;
            m_seen.insert(path);
        }
        // The property list is read outside the lock, so other threads can go on recording
        // meanwhile.
        const QVariant identifier = ApplicationCatalog::infoDictionary(path).value(QStringLiteral("CFBundleIdentifier"));
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        // visit let through only names longer than ".app", so four characters can be cut:
        // "Notes.app" becomes "Notes". An identifier that is not a string counts as none.
        ApplicationCatalog::Entry found{
            path, name.chopped(4), identifier.typeId() == QMetaType::QString ? identifier.toString() : QString()};
        QMutexLocker locker(&m_lock);
        m_result.applications.append(std::move(found));
    }

    // A reference, so the request must outlive the walk.
    const InventoryWalk::Request &m_request;
    QList<std::pair<QString, QString>> m_skippedBelow;
    std::atomic<int> m_appFolders;
    std::atomic<bool> m_capped{false};
    QMutex m_lock;
    QSet<QString> m_seen;
    InventoryWalk::Result m_result;
};

} // namespace

InventoryWalk::Result InventoryWalk::run(const Request &request)
{
    Walk walk(request);
    QStringList roots = request.applicationRoots;
    if (!request.installerRoot.isEmpty())
        roots.append(request.installerRoot);
    JunkFolderWalk::WalkOptions options;
    options.cancelled = request.stop;
    // Names and kinds are all the visitor needs of a file.
    options.typesOnly = true;
    JunkFolderWalk::walkTree(
        roots, options, [&walk](const QString &path, const JunkFolderWalk::Entry &entry, const JunkFolderWalk::Place &place) {
            return walk.visit(path, entry, place);
        });
    return walk.take();
}

bool InventoryWalk::isInstallerName(const char *name, size_t length)
{
    // The bytes are compared exactly, so "Setup.DMG" is not an installer name.
    return endsWith(name, length, ".dmg") || endsWith(name, length, ".pkg") || endsWith(name, length, ".mpkg");
}
