#include "browser/FaviconBatch.h"

#include "browser/FaviconLoader.h"
#include "platform/Dispatch.h"

#include <QThread>
#include <algorithm>
#include <deque>
#include <mutex>
#include <string_view>
#include <vector>

namespace {
const QString kStockIcon = QStringLiteral("language-icon");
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

// What a batch hands over: items of one scan, with their texts or addresses.
struct Block
{
    quint64 generation = 0;
    FaviconBatch::Lookup lookup = FaviconBatch::ByText;
    QList<QPair<ScaneOuputObjectPtr, QString>> items;
    qint64 characters = 0;
};

// The lookups wait here, each browser's until its readers are done or its
// texts are as long as its links, so that a scan's texts take a few passes
// over the links, not one each. A browser has one pass at a time, and only a
// few passes take a thread of the global queue: the clean's own blocks,
// queued after them, must not wait for them.
class LookupQueue
{
public:
    static LookupQueue &shared()
    {
        static LookupQueue *queue = new LookupQueue;
        return *queue;
    }

    void open(int browser)
    {
        if (browser < 0 || browser >= kBrowsers)
            return;
        std::lock_guard<std::mutex> locker(m_lock);
        ++m_browsers[browser].open;
    }

    void close(int browser)
    {
        if (browser < 0 || browser >= kBrowsers)
            return;
        std::lock_guard<std::mutex> locker(m_lock);
        --m_browsers[browser].open;
        start();
    }

    void add(int browser, Block block)
    {
        if (browser < 0 || browser >= kBrowsers) {
            answer(browser, {std::move(block)});
            return;
        }
        std::lock_guard<std::mutex> locker(m_lock);
        m_browsers[browser].characters += block.characters;
        m_browsers[browser].blocks.push_back(std::move(block));
        start();
    }

private:
    struct Browser
    {
        std::deque<Block> blocks;
        qint64 characters = 0;
        int open = 0;
        bool busy = false;
    };

    // Whether the browser's waiting lookups are to be answered now (under m_lock).
    bool due(int browser) const
    {
        const Browser &waiting = m_browsers[browser];
        if (waiting.busy || waiting.blocks.empty())
            return false;
        if (waiting.open == 0)
            return true;
        const FaviconLoader &loader = FaviconLoader::loader();
        if (loader.hasEnded(waiting.blocks.front().generation))
            return true;
        return waiting.characters >= std::min(loader.linkCharacters(browser), kPassCharacters);
    }

    int dueBrowser() const
    {
        for (int browser = 0; browser < kBrowsers; ++browser) {
            if (due(browser))
                return browser;
        }
        return -1;
    }

    // Under m_lock.
    void start()
    {
        if (m_running >= m_width || dueBrowser() < 0)
            return;
        ++m_running;
        Dispatch::async([this] { drain(); });
    }

    void drain()
    {
        std::unique_lock<std::mutex> locker(m_lock);
        for (;;) {
            const int browser = dueBrowser();
            if (browser < 0) {
                --m_running;
                return;
            }
            Browser &waiting = m_browsers[browser];
            waiting.busy = true;
            std::vector<Block> pass;
            qint64 characters = 0;
            while (!waiting.blocks.empty() && (pass.empty() || characters + waiting.blocks.front().characters <= kPassCharacters)) {
                characters += waiting.blocks.front().characters;
                pass.push_back(std::move(waiting.blocks.front()));
                waiting.blocks.pop_front();
            }
            waiting.characters -= characters;
            // Another browser's lookups may take another thread meanwhile.
            start();
            locker.unlock();
            answer(browser, pass);
            pass.clear();
            locker.lock();
            waiting.busy = false;
        }
    }

    static void answer(int browser, const std::vector<Block> &pass)
    {
        FaviconLoader &loader = FaviconLoader::loader();
        const quint64 generation = loader.generation();
        QStringList texts;
        for (const Block &block : pass) {
            if (block.generation != generation)
                continue;
            for (const auto &[item, text] : block.items)
                texts.append(block.lookup == FaviconBatch::ByHost ? FaviconLoader::searchText(text) : text);
        }
        // Every text the scan still wants, in one pass; an ended scan's get the stock icon.
        const QStringList icons = loader.getFavicons(texts, browser, generation);
        qsizetype next = 0;
        for (const Block &block : pass) {
            const bool current = block.generation == generation;
            for (const auto &[item, text] : block.items) {
                item->setIcon(current ? icons.at(next++) : kStockIcon);
                item->setLoading(false);
            }
        }
    }

    static constexpr int kBrowsers = 3;
    // The most characters of texts one pass takes: its automaton holds about
    // twenty bytes a character.
    static constexpr qint64 kPassCharacters = qint64(4) << 20;
    const int m_width = std::max(1, QThread::idealThreadCount() / 4);
    std::mutex m_lock;
    Browser m_browsers[kBrowsers];
    int m_running = 0;
};
} // namespace

FaviconBatch::FaviconBatch(int browser, Lookup lookup)
    : m_browser(browser)
    , m_lookup(lookup)
    , m_generation(FaviconLoader::loader().generation())
{
    LookupQueue::shared().open(m_browser);
}

FaviconBatch::~FaviconBatch()
{
    flush();
    LookupQueue::shared().close(m_browser);
}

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
    qint64 characters = 0;
    for (const auto &[item, text] : std::as_const(m_items))
        characters += text.size();
    LookupQueue::shared().add(m_browser, {m_generation, m_lookup, std::move(m_items), characters});
    m_items = {};
}
