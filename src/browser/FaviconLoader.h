#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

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
// What one browser's tables hold (its links' addresses, their index, its
// icons) is counted as they are read: a store whose tables would hold more
// than the bound is refused whole (logged) and gives only the stock icon.
//
// Threads: lookups run from a few global-queue blocks at once. Each browser's
// tables are one immutable object replaced whole by loadData(), so a lookup
// keeps the tables it began with.
class FaviconLoader
{
public:
    enum Browser { Safari = 0, Chrome = 1, Firefox = 2 };

    static FaviconLoader &loader();
    FaviconLoader();

    // What the tables of one browser may hold. Each store is bounded on its
    // own: the three are read side by side, so one bound for all would refuse
    // whichever store came last, and a small store could lose its icons to a
    // large one. Half a million links of 40 characters take about 230 MB with
    // their index (a heavy profile's store), which leaves room for 90 MB of
    // icons; a store of well over a million long links, most of a gigabyte,
    // is refused.
    static constexpr qint64 kStoreBytes = qint64(320) * 1024 * 1024;

    // Rereads the tables of the three stores. A store whose tables are not
    // ordinary tables, or would hold more than the bound, is not read
    // (logged); a Stop ends the reading, and the stores not read by then
    // give no icons.
    void loadData();
    // For tests: the bound of each browser's tables from the next loadData() on.
    void setStoreBound(qint64 bytes) { m_storeBytes = bytes; }
    // The scan's Stop for loadData() and the lookups: once stopped, a text
    // not answered yet gets the stock icon, unremembered. Cleared where a
    // scan is asked for.
    void stopLoad() { m_stop = true; }
    void clearStop() { m_stop = false; }
    // The icon for the first link whose address contains the text (browser
    // 0 Safari, 1 Chrome, 2 Firefox); never empty.
    QString getFavicon(const QString &text, int browser);
    // The icons of many texts at once, in their order, as getFavicon gives
    // each: the tables are taken and the known answers read once for all.
    QStringList getFavicons(const QStringList &texts, int browser);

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

private:
    struct Link
    {
        QString address;
        qint64 iconID = 0;
    };
    struct Tables
    {
        QList<Link> links;
        // Which links hold each pair of neighbouring characters, hashed into
        // 65,536 lists of ascending link numbers (one list after the
        // other, pairStarts[b] to pairStarts[b + 1]): a link holding a text
        // holds all of its pairs, so only the links in every list of the
        // text's pairs are searched, the earliest first.
        QList<quint32> pairStarts;
        QList<qint32> pairLinks;
        // The first link holding each character, for texts of one.
        QList<qint32> firstOfCharacter;
        QList<std::shared_ptr<FaviconData>> icons;
        // The first icon of each id, as the linear search would find it.
        QHash<qint64, FaviconData *> iconsByID;
        // The first link whose search text is the key and whose address holds
        // it: a lookup need only search the links before it.
        QHash<QString, qsizetype> firstLinkOfText;
        // One answer (the icon file or the stock icon) per distinct search
        // text asked lately; lookups of known texts from many blocks at once
        // only read. An address without a host is its own search text, so a
        // history can ask as many texts as it has pages: the answers are
        // forgotten once they hold kAnswersBytes (answersHeld).
        mutable QReadWriteLock answersLock;
        mutable QHash<QString, QString> answers;
        mutable qint64 answersHeld = 0;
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
    // Fills the pair lists, the first link of each character and of each
    // search text in one pass over the links, taking what they hold from
    // `budget`; a Stop leaves them unfinished. False when they would not fit.
    static bool indexLinks(Tables &table, ReadBudget &budget, const std::atomic<bool> &stop);
    // The first link (before `before`) whose address holds the text; `before` when none.
    static qsizetype firstHolding(const Tables &table, const QString &text, qsizetype before);
    // Works out and remembers the answer for a text the tables have none for yet.
    static QString answerOf(const Tables &table, const QString &text);

    QString m_safariPath;
    QString m_chromePath;
    QString m_firefoxPath;
    mutable QMutex m_lock;
    std::shared_ptr<const Tables> m_tables[3];
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_storeBytes{kStoreBytes};
};
