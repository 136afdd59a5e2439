#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "browser/FaviconData.h"
#include "platform/SqliteDatabase.h"

class ReadBudget;

// The site icon of a web address, from the icon stores of Safari
// ("WebpageIcons.db"), Chrome ("Favicons") and Firefox ("places.sqlite", or
// "favicons.sqlite" beside it for current Firefox).
// loadData() reads every page-to-icon link and every icon of the three
// stores at the start of a scan; lookups then never touch a store. An
// address without an icon, or a store that cannot be read, gives the stock
// icon "language-icon"; any other answer is the path of the icon's file.
// What one browser's tables hold (its links' addresses and its icons) is
// counted as they are read: a store whose tables would hold more than the
// bound is refused whole (logged) and gives only the stock icon.
// Many texts are answered in one pass over the links (FaviconMatcher), so a
// batch costs the links' length and the texts', whatever their characters.
//
// Lookups belong to a scan: the next scan (clearStop, loadData) or the end of
// its page (endLookups) ends them, and they give the stock icon from then on.
// A scan holds one set of tables: loadData() lets the last ones go, and waits
// for the lookups still using them to end, before it reads the new ones.
//
// Threads: lookups run from a few global-queue blocks at once. Each browser's
// tables are one immutable object replaced whole by loadData().
class FaviconLoader
{
public:
    enum Browser { Safari = 0, Chrome = 1, Firefox = 2 };

    static FaviconLoader &loader();
    FaviconLoader();

    // What the tables of one browser may hold. Each store is bounded on its
    // own: the three are read side by side, so one bound for all would refuse
    // whichever store came last, and a small store could lose its icons to a
    // large one. Half a million links of 40 characters take about 90 MB (a
    // heavy profile's store), which leaves room for 230 MB of icons; a store
    // of a few million long links is refused.
    static constexpr qint64 kStoreBytes = qint64(320) * 1024 * 1024;

    // Ends the last scan's lookups, lets its tables go, then reads the tables
    // of the three stores. A store whose tables are not ordinary tables, or
    // would hold more than the bound, is not read (logged); a Stop ends the
    // reading, and the stores not read by then give no icons.
    void loadData();
    // For tests: the bound of each browser's tables from the next loadData() on.
    void setStoreBound(qint64 bytes) { m_storeBytes = bytes; }
    // The scan's Stop for loadData() and the lookups: once stopped, a text
    // not answered yet gets the stock icon, unremembered.
    void stopLoad() { m_stop = true; }
    // Where a scan is asked for: the lookups of earlier scans end, and their Stop is forgotten.
    void clearStop();
    // The scan's page is gone: its lookups end.
    void endLookups();
    // The lookups asked from now on; a lookup of an earlier generation, or
    // one asked since a Stop, gets the stock icon.
    quint64 generation() const { return m_generation; }
    bool hasEnded(quint64 generation) const { return m_stop || m_generation != generation; }

    // The icon for the first link whose address contains the text (browser
    // 0 Safari, 1 Chrome, 2 Firefox); never empty.
    QString getFavicon(const QString &text, int browser);
    // The icons of many texts at once, in their order, as getFavicon gives
    // each, in one pass over the links for the texts not answered yet.
    QStringList getFavicons(const QStringList &texts, int browser);
    // The same for lookups of a generation, which end with it.
    QStringList getFavicons(const QStringList &texts, int browser, quint64 generation);
    // The characters of the browser's links: what one pass reads.
    qint64 linkCharacters(int browser) const;
    // The characters of the browser's longest link: a longer text is in none.
    qsizetype longestLink(int browser) const;

    // The search text of a visited address: its host, or the whole text when it has none.
    static QString searchText(const QString &address);
    // The same of an address as UTF-8 bytes (a store's row as it is read).
    static QString searchTextOfUtf8(QByteArrayView address);
    // Its host when the address is a plain "scheme://host[:port][/?#...]"
    // one whose host QUrl takes as it is (so the part before the first "/",
    // "?" or "#" after "://" alone decides it); empty otherwise.
    static QString plainHostOfUtf8(QByteArrayView address);

    QString path() const { return m_safariPath; }
    QString chromePath() const { return m_chromePath; }
    QString firefoxPath() const { return m_firefoxPath; }

    // For tests: the links held by this loader's tables, wherever they are still referenced.
    qint64 linksHeld() const { return *m_linksHeld; }
    // For tests: the matchers' steps so far (FaviconMatcher::steps).
    qint64 matcherSteps() const { return m_matcherSteps; }
    // For tests and benches: the passes over the links so far.
    qint64 passes() const { return m_passes; }
    // For tests: called before each store is read, and every few links of a
    // pass with the link reached (set before any lookup or load).
    void setReadHook(std::function<void()> hook) { m_readHook = std::move(hook); }
    void setPassHook(std::function<void(qsizetype)> hook) { m_passHook = std::move(hook); }

private:
    struct Link
    {
        QString address;
        qint64 iconID = 0;
    };
    struct Tables
    {
        ~Tables()
        {
            if (held)
                *held -= links.size();
        }
        QList<Link> links;
        qint64 linkCharacters = 0;
        qsizetype longestLink = 0;
        QList<std::shared_ptr<FaviconData>> icons;
        // The first icon of each id, as the linear search would find it.
        QHash<qint64, FaviconData *> iconsByID;
        // One answer (the icon file or the stock icon) per distinct search
        // text asked lately; lookups of known texts from many blocks at once
        // only read. An address without a host is its own search text, so a
        // history can ask as many texts as it has pages: the answers are
        // forgotten once they hold kAnswersBytes (answersHeld).
        mutable QReadWriteLock answersLock;
        mutable QHash<QString, QString> answers;
        mutable qint64 answersHeld = 0;
        // The loader's count of links held, once the tables are whole.
        std::shared_ptr<std::atomic<qint64>> held;
    };
    // What the answers of one browser may hold: many times what the sites
    // of a heavy history take.
    static constexpr qint64 kAnswersBytes = qint64(16) * 1024 * 1024;

    // One store's layout: the tables it must hold, the link select (the
    // address first, the icon id last) and the icon select (the data and the
    // icon id).
    struct Layout
    {
        QStringList tables;
        QString linkSQL;
        bool linkIDMayBeNull = false;
        QString iconSQL;
    };
    // The store's tables, counted against `budget`; none when they would not fit it (logged).
    std::shared_ptr<const Tables> readTables(const QString &path, const Layout &layout, ReadBudget &budget) const;
    // Firefox's tables from places.sqlite or the favicons.sqlite beside it.
    std::shared_ptr<const Tables> readFirefox(const QString &placesPath, ReadBudget &budget) const;
    std::shared_ptr<const Tables> tables(int browser) const;
    // The answers of distinct texts not answered yet, in one pass over the
    // links, remembered; none when the generation ends meanwhile.
    std::optional<QStringList> answersOf(const Tables &table, const QList<QString> &texts, quint64 generation);

    QString m_safariPath;
    QString m_chromePath;
    QString m_firefoxPath;
    mutable QMutex m_lock;
    std::shared_ptr<const Tables> m_tables[3];
    std::atomic<bool> m_stop{false};
    std::atomic<quint64> m_generation;
    std::atomic<qint64> m_storeBytes{kStoreBytes};
    std::shared_ptr<std::atomic<qint64>> m_linksHeld = std::make_shared<std::atomic<qint64>>(0);
    std::atomic<qint64> m_matcherSteps{0};
    std::atomic<qint64> m_passes{0};
    std::function<void()> m_readHook;
    std::function<void(qsizetype)> m_passHook;
};
