#include "browser/FaviconBatch.h"

#include "browser/FaviconLoader.h"
#include "platform/Dispatch.h"

#include <QThread>
#include <algorithm>
#include <deque>
#include <mutex>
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

// The lookup blocks wait here, and only a few of them at a time take a
// thread of the global queue: a heavy history queues hundreds, and the
// clean's own blocks, queued after them, must not wait for them all.
class LookupQueue
{
public:
    static LookupQueue &shared()
    {
        static LookupQueue *queue = new LookupQueue;
        return *queue;
    }

    void add(std::function<void()> block)
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_blocks.push_back(std::move(block));
        if (m_running >= m_width)
            return;
        ++m_running;
        Dispatch::async([this] { drain(); });
    }

private:
    void drain()
    {
        for (;;) {
            std::function<void()> block;
            {
                std::lock_guard<std::mutex> locker(m_lock);
                if (m_blocks.empty()) {
                    --m_running;
                    return;
                }
                block = std::move(m_blocks.front());
                m_blocks.pop_front();
            }
            block();
        }
    }

    const int m_width = std::max(1, QThread::idealThreadCount() / 4);
    std::mutex m_lock;
    std::deque<std::function<void()>> m_blocks;
    int m_running = 0;
};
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
    LookupQueue::shared().add([items = std::move(m_items), browser = m_browser, lookup = m_lookup] {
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
