#include "browser/FaviconBatch.h"

#include "browser/FaviconLoader.h"
#include "platform/Dispatch.h"

namespace {
constexpr qsizetype kBatchSize = 256;
}

void FaviconBatch::add(const ScaneOuputObjectPtr &item, const QString &text)
{
    item->setLoading(true);
    m_items.append({item, text});
    if (m_items.size() >= kBatchSize)
        flush();
}

void FaviconBatch::flush()
{
    if (m_items.isEmpty())
        return;
    Dispatch::async([items = std::move(m_items), browser = m_browser, lookup = m_lookup] {
        FaviconLoader &loader = FaviconLoader::loader();
        for (const auto &[item, text] : items) {
            item->setIcon(loader.getFavicon(lookup == ByHost ? FaviconLoader::searchText(text) : text, browser));
            item->setLoading(false);
        }
    });
    m_items = {};
}
