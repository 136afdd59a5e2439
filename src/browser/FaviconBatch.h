#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include "public/ScaneOuputObject.h"

// Fetches the icons of a reader's items on a few threads of the global
// queue. The texts of a browser wait until its readers are done (every batch
// of the browser gone) or they are as long as its links, then one pass over
// the links answers them all (FaviconLoader::getFavicons): the lookups of a
// scan cost a few passes however many texts it asks. Each item is marked
// loading when added, and gets its icon, then loading cleared, in a block;
// a lookup of a scan that has ended (FaviconLoader::generation) gets the
// stock icon at once, so the next scan's never wait behind it.
class FaviconBatch
{
public:
    // What add() is given: the search text itself, or a visited address whose
    // search text (FaviconLoader::searchText) the block works out, so that
    // the reader's thread neither parses it nor frees it.
    enum Lookup { ByText, ByHost };

    explicit FaviconBatch(int browser, Lookup lookup = ByText);
    ~FaviconBatch();
    FaviconBatch(const FaviconBatch &) = delete;
    FaviconBatch &operator=(const FaviconBatch &) = delete;

    // The item's icon is looked up with the search text (ByText) or with the
    // search text of the address (ByHost).
    void add(const ScaneOuputObjectPtr &item, const QString &text);
    // The item's icon is that of the address's host (UTF-8, as a store holds
    // it). The hosts of plain addresses are remembered by what precedes the
    // path, so the many visits of one site take one host text between them.
    void addAddress(const ScaneOuputObjectPtr &item, QByteArrayView utf8Address);
    // Hands the items added so far to the lookups.
    void flush();

private:
    const int m_browser;
    const Lookup m_lookup;
    // The scan the items belong to.
    const quint64 m_generation;
    QList<QPair<ScaneOuputObjectPtr, QString>> m_items;
    QHash<QByteArray, QString> m_hosts;
};
