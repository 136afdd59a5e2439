#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include "public/ScaneOuputObject.h"

// Fetches the icons of a reader's items on a few threads of the global
// queue, a few hundred items per block: one block per item cost more in thread hand-offs than
// the lookups themselves on a heavy history. Each item is marked loading when
// added and gets its icon, then loading cleared, in its block.
class FaviconBatch
{
public:
    // What add() is given: the search text itself, or a visited address whose
    // search text (FaviconLoader::searchText) the block works out, so that
    // the reader's thread neither parses it nor frees it.
    enum Lookup { ByText, ByHost };

    explicit FaviconBatch(int browser, Lookup lookup = ByText)
        : m_browser(browser)
        , m_lookup(lookup)
    { }
    ~FaviconBatch() { flush(); }
    FaviconBatch(const FaviconBatch &) = delete;
    FaviconBatch &operator=(const FaviconBatch &) = delete;

    // The item's icon is looked up with the search text (ByText) or with the
    // search text of the address (ByHost).
    void add(const ScaneOuputObjectPtr &item, const QString &text);
    // The item's icon is that of the address's host (UTF-8, as a store holds
    // it). The hosts of plain addresses are remembered by what precedes the
    // path, so the many visits of one site take one host text between them.
    void addAddress(const ScaneOuputObjectPtr &item, QByteArrayView utf8Address);
    // Hands the items added so far to a block.
    void flush();

private:
    const int m_browser;
    const Lookup m_lookup;
    QList<QPair<ScaneOuputObjectPtr, QString>> m_items;
    QHash<QByteArray, QString> m_hosts;
};
