#include "browser/FaviconBatch.h"

#include "browser/FaviconLoader.h"
#include "platform/Dispatch.h"

namespace {
constexpr qsizetype kBatchSize = 256;
}

void FaviconBatch::add(const ScaneOuputObjectPtr &item, const QString &text)
{
    item->setLoading(true);
    if (m_items.isEmpty())
        m_items.reserve(kBatchSize);
    m_items.append({item, text});
    if (m_items.size() >= kBatchSize)
        flush();
}

void FaviconBatch::flush()
{
    if (m_items.isEmpty())
        return;
    Dispatch::async([items = std::move(m_items), browser = m_browser, lookup = m_lookup] {
        QStringList texts;
        texts.reserve(items.size());
        for (const auto &[item, text] : items)
            texts.append(lookup == ByHost ? FaviconLoader::searchText(text) : text);
        const QStringList icons = FaviconLoader::loader().getFavicons(texts, browser);
        for (qsizetype at = 0; at < items.size(); ++at) {
            items.at(at).first->setIcon(icons.at(at));
            items.at(at).first->setLoading(false);
        }
    });
    m_items = {};
}
