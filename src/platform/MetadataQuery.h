#pragma once

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// A metadata query over folders: the items below the search scopes that a
// filter accepts, with their attributes, in the order of the sort
// descriptors. Linux keeps no metadata index, so a started query gathers by
// itself: it walks its scopes on the global queue, several folders at a
// time, and then tells its observer on the main thread that gathering is
// done.
//
// The walk follows no symbolic link, neither returns nor enters entries whose
// names begin with ".", and returns a package (UtiTypes::isPackageName) as one
// item whose size is the package's total, without entering it.
//
// Threads: set up, start and read results on the main thread; stop() from any
// thread. The filter runs on the walking threads, several calls at once, so it
// must not touch shared state.
class MetadataQuery : public std::enable_shared_from_this<MetadataQuery>
{
public:
    using Ptr = std::shared_ptr<MetadataQuery>;

    // Attribute names, for Item::value and sort descriptors.
    static const QString kPath;
    static const QString kDisplayName;
    static const QString kFSSize;
    static const QString kContentTypeTree;
    static const QString kContentChangeDate;
    static const QString kLastUsedDate;

    // Content types the tree holds, as the desktop names them.
    static const QString kApplicationBundle;
    static const QString kImage;

    // One found item.
    class Item
    {
    public:
        Item() = default;
        // An item with the given attributes (fakes in tests); an empty type
        // tree is worked out from the path when asked for.
        Item(const QString &path, qint64 fsSize, const QDateTime &contentChangeDate, const QDateTime &lastUsedDate = QDateTime(),
            const QStringList &contentTypeTree = QStringList(), bool isDirectory = false);

        QString path() const { return m_path; }
        // The file name.
        QString displayName() const;
        // st_size; a package's total size.
        qint64 fsSize() const { return m_fsSize; }
        // The modification time.
        QDateTime contentChangeDate() const { return m_contentChangeDate; }
        // Invalid: Linux records no last use (access times are not one).
        QDateTime lastUsedDate() const { return m_lastUsedDate; }
        bool isDirectory() const { return m_isDirectory; }
        // The item's type and every type it conforms to, most specific first.
        // Worked out on the first call, by name only (the file is not read).
        QStringList contentTypeTree() const;
        // Whether the tree holds the type. Folder types are told without
        // looking the name up, so filters may ask this of every item.
        bool conformsTo(const QString &type) const;
        // The attribute of that name; an invalid value for an unknown name
        // or a missing date.
        QVariant value(const QString &attribute) const;

    private:
        QString m_path;
        qint64 m_fsSize = 0;
        QDateTime m_contentChangeDate;
        QDateTime m_lastUsedDate;
        bool m_isDirectory = false;
        mutable std::optional<QStringList> m_contentTypeTree;
    };

    struct SortDescriptor
    {
        QString key;
        bool ascending = true;
    };

    using Filter = std::function<bool(const Item &)>;
    using Factory = std::function<Ptr()>;

    // A new query: the real one, or what the factory a test installed makes.
    static Ptr create();
    // Tests install a maker of fake queries; an empty one restores the real query.
    static void setFactory(Factory factory);

    MetadataQuery() = default;
    virtual ~MetadataQuery() = default;
    MetadataQuery(const MetadataQuery &) = delete;
    MetadataQuery &operator=(const MetadataQuery &) = delete;

    // Which items to keep; without one every item is kept.
    void setFilter(Filter filter);
    void setSearchScopes(const QStringList &scopes);
    QStringList searchScopes() const;
    // The first descriptor decides, the next ones break ties; items that
    // still tie go by path. Without descriptors the results go by path.
    void setSortDescriptors(const QList<SortDescriptor> &descriptors);
    // Called on the main thread once gathering is done (not after stop()).
    void setDidFinishGathering(std::function<void()> handler);

    // Starts gathering; false when none of the scopes can be listed, or when
    // this query was started before.
    virtual bool start();
    // Ends gathering; the observer is not told afterwards. Any thread.
    virtual void stop();
    bool isGathering() const { return m_gathering.load(); }
    bool isStopped() const { return m_stopped.load(); }

    // The results, once gathering is done.
    QList<Item> results() const;
    qsizetype resultCount() const;

    // The type tree of a path by its name: a folder is an application bundle,
    // a package or a plain folder; a file's type comes from the MIME type
    // its name gives.
    static QStringList contentTypeTree(const QString &path, bool isDirectory);
    static void sortItems(QList<Item> &items, const QList<SortDescriptor> &descriptors);

protected:
    // Keeps the results as they are and tells the observer on the main
    // thread, unless the query was stopped by then. Fakes call it from start().
    void finishGathering(const QList<Item> &results);
    Filter filter() const;
    QList<SortDescriptor> sortDescriptors() const;
    const std::atomic<bool> *stopFlag() const { return &m_stopped; }

private:
    void gather();

    mutable QMutex m_lock;
    Filter m_filter;
    QStringList m_scopes;
    QList<SortDescriptor> m_descriptors;
    std::function<void()> m_didFinish;
    QList<Item> m_results;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_gathering{false};
    std::atomic<bool> m_stopped{false};
};
