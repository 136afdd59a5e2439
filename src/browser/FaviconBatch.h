#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include "public/ScaneOuputObject.h"

// Fetches the icons of a reader's items on a few threads of the global
// queue. The texts of a browser wait until its readers are done (every batch
// of the browser gone) or they are as long as its links, then one pass over
// the links answers them all (FaviconLoader::getFavicons): the lookups of a
// scan cost a few passes however many texts it asks. A pass takes as many
// texts as its matcher's memory allows (kPassBytes), so long texts take few
// passes too. Each item is marked loading when added, and gets its icon,
// then loading cleared, in a block; a lookup of a scan that has ended
// (FaviconLoader::generation) gets the stock icon at once, so the next scan's
// never wait behind it. A text no link can hold (empty, or longer than the
// browser's longest link) gets the stock icon at once, unqueued.
//
// The texts held for the lookups, waiting or in a pass, stay within a bound
// in bytes: a reader adding beyond it waits for a pass to answer some (a
// heavy history of long addresses without a host held each one's text until
// the end of the scan). A text is held once: the item's own text is shared,
// and the many visits of one site or one address share one text.
class FaviconBatch
{
public:
    // What add() is given: the search text itself, or a visited address whose
    // search text (FaviconLoader::searchText) the block works out, so that
    // the reader's thread neither parses it nor frees it.
    enum Lookup { ByText, ByHost };

    // What the texts held by the lookups of every browser may take together.
    static constexpr qint64 kQueueBytes = qint64(64) * 1024 * 1024;
    // What one pass's matcher and lists may take besides its texts.
    static constexpr qint64 kPassBytes = qint64(160) * 1024 * 1024;

    explicit FaviconBatch(int browser, Lookup lookup = ByText);
    ~FaviconBatch();
    FaviconBatch(const FaviconBatch &) = delete;
    FaviconBatch &operator=(const FaviconBatch &) = delete;

    // The item's icon is looked up with the search text (ByText) or with the
    // search text of the address (ByHost).
    void add(const ScaneOuputObjectPtr &item, const QString &text);
    // The item's icon is that of the address's host (UTF-8, as a store holds
    // it). The hosts of plain addresses are remembered by what precedes the
    // path, so the many visits of one site take one host text between them;
    // an address without a host is its own text, shared by its visits.
    void addAddress(const ScaneOuputObjectPtr &item, QByteArrayView utf8Address);
    // Hands the items added so far to the lookups.
    void flush();

    // The bytes the lookups hold now (texts and their entries, waiting or in
    // a pass), and the most they held since the last reset.
    static qint64 heldBytes();
    static qint64 peakHeldBytes();
    static void resetPeak();
    // For tests and benches: the bounds from now on (kQueueBytes, kPassBytes by default).
    static void setBounds(qint64 queueBytes, qint64 passBytes);

private:
    // The text shared with the earlier visits of the same address.
    QString sharedText(const QString &text);

    const int m_browser;
    const Lookup m_lookup;
    // The scan the items belong to.
    const quint64 m_generation;
    // The browser's longest link when the batch began.
    const qsizetype m_longestLink;
    QList<QPair<ScaneOuputObjectPtr, QString>> m_items;
    qint64 m_itemCharacters = 0;
    QHash<QByteArray, QString> m_hosts;
    QSet<QString> m_texts;
    qint64 m_textCharacters = 0;
};
