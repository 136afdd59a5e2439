#include "browser/FaviconBatch.h"

#include "browser/FaviconLoader.h"
#include "platform/Dispatch.h"

#include <string_view>

namespace {
constexpr qsizetype kBatchSize = 256;
// Sites remembered at once: a heavy history visits a few thousand.
constexpr qsizetype kRememberedHosts = 8192;

// "scheme://authority" of the address: up to the first "/", "?" or "#"
// after "://"; empty without "://".
QByteArrayView sitePart(QByteArrayView address)
{
    const std::string_view text(address.data(), size_t(address.size()));
    const size_t scheme = text.find("://");
    if (scheme == std::string_view::npos)
        return {};
    const size_t end = text.find_first_of("/?#", scheme + 3);
    return address.first(end == std::string_view::npos ? address.size() : qsizetype(end));
}
} // namespace

void FaviconBatch::addAddress(const ScaneOuputObjectPtr &item, QByteArrayView utf8Address)
{
    const QByteArrayView site = sitePart(utf8Address);
    if (site.isEmpty()) {
        add(item, FaviconLoader::searchTextOfUtf8(utf8Address));
        return;
    }
    const auto known = m_hosts.constFind(QByteArray::fromRawData(site.data(), site.size()));
    if (known != m_hosts.cend()) {
        add(item, *known);
        return;
    }
    const QString host = FaviconLoader::plainHostOfUtf8(utf8Address);
    if (host.isEmpty()) {
        add(item, FaviconLoader::searchTextOfUtf8(utf8Address));
        return;
    }
    if (m_hosts.size() >= kRememberedHosts)
        m_hosts.clear();
    m_hosts.insert(site.toByteArray(), host);
    add(item, host);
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
