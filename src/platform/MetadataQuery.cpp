/*
 * Turns folder scopes into a sorted list of typed items, each classified by name alone. A query
 * runs once: start() checks that a scope can be listed and hands gather() to a background queue,
 * gather() filters what the walk reports and sorts it, and finishGathering() stores the list
 * before it posts the observer's call to the main thread. One mutex guards the settings and
 * results, while atomic flags carry the started, gathering and stopped states between threads. The
 * stop flag is looked at during the walk, after it and again just before the observer is called.
 */
#include "platform/MetadataQuery.h"

#include <QMimeDatabase>
#include <QSet>
#include <algorithm>
#include <unistd.h>

#include "platform/DiskBoundary.h"
#include "platform/Dispatch.h"
#include "platform/FileName.h"
#include "platform/JunkFolderWalk.h"
#include "platform/UtiTypes.h"

const QString MetadataQuery::kPath = QStringLiteral("kMDItemPath");
const QString MetadataQuery::kDisplayName = QStringLiteral("kMDItemDisplayName");
const QString MetadataQuery::kFSSize = QStringLiteral("kMDItemFSSize");
const QString MetadataQuery::kContentTypeTree = QStringLiteral("kMDItemContentTypeTree");
const QString MetadataQuery::kContentChangeDate = QStringLiteral("kMDItemFSContentChangeDate");
const QString MetadataQuery::kLastUsedDate = QStringLiteral("kMDItemLastUsedDate");
const QString MetadataQuery::kApplicationBundle = QStringLiteral("com.apple.application-bundle");
const QString MetadataQuery::kImage = QStringLiteral("public.image");

namespace {

QMutex g_factoryLock;
MetadataQuery::Factory g_factory;

// "/a/b.txt" gives "b.txt", a path without a slash gives itself, and a path that ends in a slash
// gives an empty name.
QString lastComponent(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

bool anyStartsWith(const QStringList &mimes, const QString &prefix)
{
    for (const QString &mime : mimes) {
        if (mime.startsWith(prefix))
            return true;
    }
    return false;
}

bool anyIn(const QStringList &mimes, const QSet<QString> &set)
{
    for (const QString &mime : mimes) {
        if (set.contains(mime))
            return true;
    }
    return false;
}

// The desktop types of a file, from the MIME type its name gives and the
// types that one inherits.
QStringList fileTypeTree(const QString &path)
{
    static const QSet<QString> documents{QStringLiteral("application/pdf"), QStringLiteral("application/rtf"), QStringLiteral("text/rtf"),
        QStringLiteral("application/msword"), QStringLiteral("application/vnd.ms-excel"), QStringLiteral("application/vnd.ms-powerpoint"),
        QStringLiteral("application/vnd.ms-word"), QStringLiteral("application/x-iwork-pages-sffpages"),
        QStringLiteral("application/x-iwork-numbers-sffnumbers"), QStringLiteral("application/x-iwork-keynote-sffkey"),
        QStringLiteral("application/epub+zip")};
    static const QSet<QString> diskImages{QStringLiteral("application/x-apple-diskimage"), QStringLiteral("application/x-cd-image"),
        QStringLiteral("application/x-iso9660-image"), QStringLiteral("application/vnd.efi.iso"),
        QStringLiteral("application/x-raw-disk-image")};
    static const QSet<QString> archives{QStringLiteral("application/zip"), QStringLiteral("application/x-tar"),
        QStringLiteral("application/gzip"), QStringLiteral("application/x-gzip"), QStringLiteral("application/x-bzip"),
        QStringLiteral("application/x-bzip2"), QStringLiteral("application/x-xz"), QStringLiteral("application/x-7z-compressed"),
        QStringLiteral("application/vnd.rar"), QStringLiteral("application/x-rar"), QStringLiteral("application/x-xar"),
        QStringLiteral("application/x-lzma"), QStringLiteral("application/zstd"), QStringLiteral("application/x-compress")};

    const QMimeDatabase database;
    // Matching by extension keeps the file closed, so even a tree of many large files is typed
    // without reading their contents.
    const QMimeType mime = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // Aliases only name the same type; some carry a misleading family
    // ("image/pdf"), so only the name and the ancestors choose the family.
    QStringList mimes{mime.name()};
    mimes += mime.allAncestors();
    // The aliases are looked up only in the exact-name sets below, where a type may be listed
    // under an older name; the prefix tests use the list without them.
    const QStringList names = mimes + mime.aliases();

    QStringList tree;
    // A name without a dot comes back whole from section(), so a file called just "pkg" would seem
    // to have that extension; the test for a dot further down rules it out.
    const QString extension = lastComponent(path).section(QLatin1Char('.'), -1).toLower();
    // The first family that matches wins, so the order matters. An SVG image inherits XML and
    // through it plain text, yet it must become an image; office documents that inherit ZIP must
    // become documents before the archive test sees them.
    if (anyStartsWith(mimes, QStringLiteral("image/"))) {
        tree << QStringLiteral("public.image") << QStringLiteral("public.content");
    } else if (anyStartsWith(mimes, QStringLiteral("audio/"))) {
        tree << QStringLiteral("public.audio") << QStringLiteral("public.audiovisual-content") << QStringLiteral("public.content");
    } else if (anyStartsWith(mimes, QStringLiteral("video/"))) {
        tree << QStringLiteral("public.movie") << QStringLiteral("public.audiovisual-content") << QStringLiteral("public.content");
    } else if (anyIn(names, documents) || anyStartsWith(mimes, QStringLiteral("application/vnd.openxmlformats-officedocument."))
        || anyStartsWith(mimes, QStringLiteral("application/vnd.oasis.opendocument."))) {
        tree << QStringLiteral("public.composite-content") << QStringLiteral("public.content");
    } else if ((extension == QLatin1String("pkg") || extension == QLatin1String("mpkg"))
        && lastComponent(path).contains(QLatin1Char('.'))) {
        tree << QStringLiteral("com.apple.installer-package-archive");
    } else if (anyIn(names, diskImages)) {
        tree << QStringLiteral("public.disk-image");
    } else if (anyIn(names, archives)) {
        tree << QStringLiteral("public.archive");
    } else if (anyStartsWith(mimes, QStringLiteral("text/"))) {
        tree << QStringLiteral("public.text") << QStringLiteral("public.content");
    }
    // The MIME names stay in the tree after the desktop types, so conformsTo() can also be asked
    // for a MIME type. A file of no known family still gets these and the two general types.
    tree += mimes;
    tree << QStringLiteral("public.data") << QStringLiteral("public.item");
    tree.removeDuplicates();
    return tree;
}

// The type of the left value picks the comparison. Strings ignore case, so "Foo" and "foo" tie and
// the next descriptor decides; values that QVariant cannot order tie as well.
int compareValues(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    return QVariant::compare(a, b) == QPartialOrdering::Less ? -1 : (QVariant::compare(a, b) == QPartialOrdering::Greater ? 1 : 0);
}

} // namespace

MetadataQuery::Item::Item(const QString &path, qint64 fsSize, const QDateTime &contentChangeDate, const QDateTime &lastUsedDate,
    const QStringList &contentTypeTree, bool isDirectory)
    : m_path(path)
    , m_fsSize(fsSize)
    , m_contentChangeDate(contentChangeDate)
    , m_lastUsedDate(lastUsedDate)
    , m_isDirectory(isDirectory)
{
    // An empty list leaves the cache unset, which is what makes contentTypeTree() work the types
    // out later; a list that is given is used as it stands.
    if (!contentTypeTree.isEmpty())
        m_contentTypeTree = contentTypeTree;
}

QString MetadataQuery::Item::displayName() const
{
    return lastComponent(m_path);
}

QStringList MetadataQuery::Item::contentTypeTree() const
{
    // This const method fills the cache without a lock, so the first call must happen before an
    // item is shared between threads. Copies made afterwards carry the filled cache along.
    if (!m_contentTypeTree)
        m_contentTypeTree = MetadataQuery::contentTypeTree(m_path, m_isDirectory);
    return *m_contentTypeTree;
}

bool MetadataQuery::Item::conformsTo(const QString &type) const
{
    // Told by the name alone, so a filter may ask it of every folder cheaply.
    if (!m_contentTypeTree && type == kApplicationBundle)
        return m_isDirectory && UtiTypes::isApplicationName(displayName());
    // An item that was given its own tree is answered from that tree, even for the application
    // bundle type. The shortcut above agrees with a worked-out tree because contentTypeTree()
    // applies the same name test to directories.
    return contentTypeTree().contains(type);
}

QVariant MetadataQuery::Item::value(const QString &attribute) const
{
    if (attribute == kPath)
        return m_path;
    if (attribute == kDisplayName)
        return displayName();
    if (attribute == kFSSize)
        return m_fsSize;
    if (attribute == kContentTypeTree)
        return contentTypeTree();
    if (attribute == kContentChangeDate)
        return m_contentChangeDate.isValid() ? QVariant(m_contentChangeDate) : QVariant();
    if (attribute == kLastUsedDate)
        return m_lastUsedDate.isValid() ? QVariant(m_lastUsedDate) : QVariant();
    return {};
}

MetadataQuery::Ptr MetadataQuery::create()
{
    // The factory is copied under the lock and called after it is released, since a factory that
    // itself came back to create() or setFactory() would otherwise deadlock on this non-recursive
    // mutex.
    Factory factory;
    {
        QMutexLocker locker(&g_factoryLock);
        factory = g_factory;
    }
    return factory ? factory() : std::make_shared<MetadataQuery>();
}

void MetadataQuery::setFactory(Factory factory)
{
    QMutexLocker locker(&g_factoryLock);
    g_factory = std::move(factory);
}

void MetadataQuery::setFilter(Filter filter)
{
    QMutexLocker locker(&m_lock);
    m_filter = std::move(filter);
}

MetadataQuery::Filter MetadataQuery::filter() const
{
    QMutexLocker locker(&m_lock);
    return m_filter;
}

void MetadataQuery::setSearchScopes(const QStringList &scopes)
{
    QMutexLocker locker(&m_lock);
    m_scopes = scopes;
}

QStringList MetadataQuery::searchScopes() const
{
    QMutexLocker locker(&m_lock);
    return m_scopes;
}

void MetadataQuery::setSortDescriptors(const QList<SortDescriptor> &descriptors)
{
    QMutexLocker locker(&m_lock);
    m_descriptors = descriptors;
}

QList<MetadataQuery::SortDescriptor> MetadataQuery::sortDescriptors() const
{
    QMutexLocker locker(&m_lock);
    return m_descriptors;
}

void MetadataQuery::setDidFinishGathering(std::function<void()> handler)
{
    QMutexLocker locker(&m_lock);
    m_didFinish = std::move(handler);
}

bool MetadataQuery::start()
{
    // The flag is set before the scopes are checked, so a start that fails for want of a listable
    // scope also uses up the query; another attempt needs a new one.
    if (m_started.exchange(true))
        return false;
    // One usable scope is enough. Listing a folder needs read permission and reaching its entries
    // needs search permission, so both are asked for. An empty scope list returns false.
    bool listable = false;
    for (const QString &scope : searchScopes()) {
        JunkFolderWalk::Entry entry;
        if (JunkFolderWalk::entryAt(scope, &entry) && entry.isDir && ::access(FileName::encode(scope).constData(), R_OK | X_OK) == 0) {
            listable = true;
            break;
        }
    }
    if (!listable)
        return false;
    // Set before the work is queued, so a quick finish cannot be overwritten by a late true.
    m_gathering = true;
    // The captured pointer keeps the query alive until gather() returns, even if its owner lets go
    // of it. It requires the query to be held by a shared_ptr, as create() does; otherwise
    // shared_from_this() throws.
    Dispatch::async([self = shared_from_this()] { self->gather(); });
    return true;
}

void MetadataQuery::stop()
{
    m_stopped = true;
    m_gathering = false;
}

QList<MetadataQuery::Item> MetadataQuery::results() const
{
    QMutexLocker locker(&m_lock);
    return m_results;
}

qsizetype MetadataQuery::resultCount() const
{
    QMutexLocker locker(&m_lock);
    return m_results.size();
}

void MetadataQuery::gather()
{
    const Filter keep = filter();
    // The walk calls back on several threads, so appends to the shared list are locked. The filter
    // and the type lookup run outside this lock, which keeps slow filters from holding up the
    // other threads.
    QMutex foundLock;
    QList<Item> found;
    JunkFolderWalk::WalkOptions options;
    options.skipDotNames = true;
    options.cancelled = &m_stopped;
    JunkFolderWalk::walkTree(searchScopes(), options, [&](const QString &path, const JunkFolderWalk::Entry &entry) {
        if (entry.isLink)
            return JunkFolderWalk::Visit::Skip;
        const QDateTime changed = QDateTime::fromSecsSinceEpoch(entry.modified, Qt::UTC);
        if (entry.isDir) {
            const bool package = UtiTypes::isPackageName(lastComponent(path));
            // A mount's root is never offered as a package.
            if (package && DiskBoundary::stopsAt(path))
                return JunkFolderWalk::Visit::Skip;
            // The total is worked out before the filter runs, so a filter on size sees the whole
            // package, and the cost is paid even for a package it rejects. A stop may cut the sum
            // short, but then the results are dropped below.
            const qint64 size = package ? JunkFolderWalk::packageSize(path, &m_stopped) : entry.size;
            const Item item(path, size, changed, QDateTime(), QStringList(), true);
            if (!keep || keep(item)) {
                item.contentTypeTree(); // worked out here, so the item is not changed once handed over
                QMutexLocker locker(&foundLock);
                found.append(item);
            }
            // Whether to go deeper does not depend on the filter: a plain folder it rejects is
            // still entered, so matching items inside it are found.
            return package ? JunkFolderWalk::Visit::Skip : JunkFolderWalk::Visit::Enter;
        }
        const Item item(path, entry.size, changed);
        if (!keep || keep(item)) {
            item.contentTypeTree();
            QMutexLocker locker(&foundLock);
            found.append(item);
        }
        return JunkFolderWalk::Visit::Skip;
    });
    // What a stopped walk found is incomplete, so it is neither sorted nor stored, and the
    // observer is not told.
    if (m_stopped.load())
        return;
    // Threads append in no fixed order; sorting here gives a repeatable one and keeps the work off
    // the main thread.
    sortItems(found, sortDescriptors());
    finishGathering(found);
}

void MetadataQuery::finishGathering(const QList<Item> &results)
{
    {
        QMutexLocker locker(&m_lock);
        m_results = results;
    }
    // Posted after the results are stored, so the observer can read them at once. A stop() that
    // comes before this runs silences the observer but leaves the stored results readable.
    Dispatch::mainAsync([self = shared_from_this()] {
        if (self->m_stopped.load())
            return;
        self->m_gathering = false;
        // The gathering flag is already down when the handler runs, and the handler is called from
        // a copy without the lock, so it may call results() or set another handler without
        // deadlock.
        std::function<void()> handler;
        {
            QMutexLocker locker(&self->m_lock);
            handler = self->m_didFinish;
        }
        if (handler)
            handler();
    });
}

QStringList MetadataQuery::contentTypeTree(const QString &path, bool isDirectory)
{
    if (!isDirectory)
        return fileTypeTree(path);
    const QString name = lastComponent(path);
    QStringList tree;
    if (UtiTypes::isApplicationName(name))
        tree << kApplicationBundle << QStringLiteral("com.apple.application") << QStringLiteral("com.apple.bundle");
    // The package and plain folder types exclude each other: a folder with an ordinary name yields
    // public.folder, public.directory and public.item, in that order.
    if (UtiTypes::isPackageName(name))
        tree << QStringLiteral("com.apple.package");
    else
        tree << QStringLiteral("public.folder");
    tree << QStringLiteral("public.directory") << QStringLiteral("public.item");
    return tree;
}

void MetadataQuery::sortItems(QList<Item> &items, const QList<SortDescriptor> &descriptors)
{
    std::stable_sort(items.begin(), items.end(), [&descriptors](const Item &a, const Item &b) {
        for (const SortDescriptor &descriptor : descriptors) {
            // With a descending size key, 10 against 30 gives -1, so the smaller item does not go
            // first; asked the other way round, 1 puts the 30 in front.
            const int order = compareValues(a.value(descriptor.key), b.value(descriptor.key));
            if (order != 0)
                return descriptor.ascending ? order < 0 : order > 0;
        }
        // Paths compare with case and in ascending order, whatever direction the descriptors have.
        // A key that value() does not know gives invalid values for both items, which tie, so it
        // has no effect on the order.
        return a.path() < b.path();
    });
}
