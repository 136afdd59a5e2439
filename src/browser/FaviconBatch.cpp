#include "browser/FaviconBatch.h"

#include "browser/FaviconLoader.h"
#include "browser/FaviconMatcher.h"
#include "platform/Dispatch.h"

#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <vector>

namespace {
const QString kStockIcon = QStringLiteral("language-icon");
constexpr qsizetype kBatchSize = 256;
// A batch hands its items over once their texts take this many characters,
// so a few very long texts wait in the bounded queue, not in the batch.
constexpr qint64 kBatchCharacters = qint64(128) * 1024;
// Sites remembered at once: a heavy history visits a few thousand.
constexpr qsizetype kRememberedHosts = 8192;
// Characters of addresses without a host remembered at once, so the visits
// of one such page share its text.
constexpr qint64 kRememberedCharacters = qint64(1) << 20;
// What an entry of a block holds besides its text: the item's pointer, the
// text's header, and the list's share.
constexpr qint64 kEntryBytes = qint64(sizeof(QPair<ScaneOuputObjectPtr, QString>)) + 8;
// A text's header and terminator, and the allocator's share.
constexpr qint64 kTextOverhead = 32;
// What a pass holds for each text besides the matcher: the texts asked, the
// distinct ones with their places, and the answers.
constexpr qint64 kPassBytesPerText = 128;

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

void answerAtOnce(const ScaneOuputObjectPtr &item)
{
    item->setIcon(kStockIcon);
    item->setLoading(false);
}

// What a block's entries and texts hold; a text shared by many entries counts once.
qint64 heldBy(const QList<QPair<ScaneOuputObjectPtr, QString>> &items)
{
    QSet<const QChar *> counted;
    qint64 bytes = 0;
    for (const auto &[item, text] : items) {
        bytes += kEntryBytes;
        if (!text.isEmpty() && !counted.contains(text.constData())) {
            counted.insert(text.constData());
            bytes += 2 * text.capacity() + kTextOverhead;
        }
    }
    return bytes;
}

// What a block hands over: items of one scan, with their texts or addresses.
struct Block
{
    quint64 generation = 0;
    FaviconBatch::Lookup lookup = FaviconBatch::ByText;
    QList<QPair<ScaneOuputObjectPtr, QString>> items;
    qint64 characters = 0;
    qint64 bytes = 0;
};

// The lookups wait here, each browser's until its readers are done or its
// texts are as long as its links, so that a scan's texts take a few passes
// over the links, not one each. A browser has one pass at a time, and only a
// few passes take a thread of the global queue: the clean's own blocks,
// queued after them, must not wait for them. What the blocks hold stays
// within a bound: a reader whose block would pass it waits for room, and
// every browser with texts waiting is then due for a pass.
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
        const FaviconLoader &loader = FaviconLoader::loader();
        std::unique_lock<std::mutex> locker(m_lock);
        // One block alone may pass the bound; then it waits for an empty queue.
        while (m_held > 0 && m_held + block.bytes > m_queueBytes) {
            if (loader.hasEnded(block.generation)) {
                locker.unlock();
                answer(browser, {std::move(block)});
                return;
            }
            ++m_waitingForRoom;
            start();
            // A Stop or the next scan ends the wait without a notice.
            m_room.wait_for(locker, std::chrono::milliseconds(50));
            --m_waitingForRoom;
        }
        m_held += block.bytes;
        m_peak = std::max(m_peak, m_held);
        Browser &waiting = m_browsers[browser];
        waiting.characters += block.characters;
        waiting.texts += block.items.size();
        waiting.blocks.push_back(std::move(block));
        start();
    }

    qint64 held()
    {
        std::lock_guard<std::mutex> locker(m_lock);
        return m_held;
    }

    qint64 peak()
    {
        std::lock_guard<std::mutex> locker(m_lock);
        return m_peak;
    }

    void resetPeak()
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_peak = m_held;
    }

    void setBounds(qint64 queueBytes, qint64 passBytes)
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_queueBytes = queueBytes;
        m_passBytes = passBytes;
        m_room.notify_all();
    }

private:
    struct Browser
    {
        std::deque<Block> blocks;
        qint64 characters = 0;
        qint64 texts = 0;
        int open = 0;
        bool busy = false;
    };

    // What a pass of that many texts and characters holds besides the texts.
    static qint64 passHeld(qint64 texts, qint64 characters)
    {
        return FaviconMatcher::heldFor(texts, characters) + kPassBytesPerText * texts;
    }

    // Whether the browser's waiting lookups are to be answered now (under m_lock).
    bool due(int browser) const
    {
        const Browser &waiting = m_browsers[browser];
        if (waiting.busy || waiting.blocks.empty())
            return false;
        if (waiting.open == 0 || m_waitingForRoom > 0)
            return true;
        const FaviconLoader &loader = FaviconLoader::loader();
        if (loader.hasEnded(waiting.blocks.front().generation))
            return true;
        return waiting.characters >= loader.linkCharacters(browser) || passHeld(waiting.texts, waiting.characters) >= m_passBytes;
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
            qint64 texts = 0;
            qint64 bytes = 0;
            while (!waiting.blocks.empty()) {
                const Block &next = waiting.blocks.front();
                if (!pass.empty() && passHeld(texts + next.items.size(), characters + next.characters) > m_passBytes)
                    break;
                characters += next.characters;
                texts += next.items.size();
                bytes += next.bytes;
                pass.push_back(std::move(waiting.blocks.front()));
                waiting.blocks.pop_front();
            }
            waiting.characters -= characters;
            waiting.texts -= texts;
            // Another browser's lookups may take another thread meanwhile.
            start();
            locker.unlock();
            answer(browser, pass);
            pass.clear();
            locker.lock();
            m_held -= bytes;
            waiting.busy = false;
            m_room.notify_all();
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
    const int m_width = std::max(1, QThread::idealThreadCount() / 4);
    std::mutex m_lock;
    std::condition_variable m_room;
    Browser m_browsers[kBrowsers];
    int m_running = 0;
    int m_waitingForRoom = 0;
    qint64 m_held = 0;
    qint64 m_peak = 0;
    qint64 m_queueBytes = FaviconBatch::kQueueBytes;
    qint64 m_passBytes = FaviconBatch::kPassBytes;
};
} // namespace

FaviconBatch::FaviconBatch(int browser, Lookup lookup)
    : m_browser(browser)
    , m_lookup(lookup)
    , m_generation(FaviconLoader::loader().generation())
    , m_longestLink(FaviconLoader::loader().longestLink(browser))
{
    LookupQueue::shared().open(m_browser);
}

FaviconBatch::~FaviconBatch()
{
    flush();
    LookupQueue::shared().close(m_browser);
}

QString FaviconBatch::sharedText(const QString &text)
{
    const auto known = m_texts.constFind(text);
    if (known != m_texts.cend())
        return *known;
    if (m_textCharacters + text.size() > kRememberedCharacters) {
        m_texts.clear();
        m_textCharacters = 0;
    }
    m_texts.insert(text);
    m_textCharacters += text.size();
    return text;
}

void FaviconBatch::addAddress(const ScaneOuputObjectPtr &item, QByteArrayView utf8Address)
{
    const QByteArrayView site = sitePart(utf8Address);
    if (!site.isEmpty()) {
        const auto known = m_hosts.constFind(QByteArray::fromRawData(site.data(), site.size()));
        if (known != m_hosts.cend()) {
            add(item, *known);
            return;
        }
        const QString host = FaviconLoader::plainHostOfUtf8(utf8Address);
        if (!host.isEmpty()) {
            if (m_hosts.size() >= kRememberedHosts)
                m_hosts.clear();
            m_hosts.insert(site.toByteArray(), host);
            add(item, host);
            return;
        }
    }
    // Its search text, shared by the visits of the page (an address without
    // a host is its own); one longer than every link is answered by add().
    const QString text = FaviconLoader::searchTextOfUtf8(utf8Address);
    add(item, m_lookup == ByText && text.size() > m_longestLink ? text : sharedText(text));
}

void FaviconBatch::add(const ScaneOuputObjectPtr &item, const QString &text)
{
    // No link holds an empty text, nor one longer than itself.
    if (m_lookup == ByText && (text.isEmpty() || text.size() > m_longestLink)) {
        answerAtOnce(item);
        return;
    }
    item->setLoading(true);
    if (m_items.isEmpty())
        m_items.reserve(kBatchSize);
    m_items.append({item, text});
    m_itemCharacters += text.size();
    if (m_items.size() >= kBatchSize || m_itemCharacters >= kBatchCharacters)
        flush();
}

void FaviconBatch::flush()
{
    if (m_items.isEmpty())
        return;
    const qint64 bytes = heldBy(m_items);
    LookupQueue::shared().add(m_browser, {m_generation, m_lookup, std::move(m_items), m_itemCharacters, bytes});
    m_items = {};
    m_itemCharacters = 0;
}

qint64 FaviconBatch::heldBytes()
{
    return LookupQueue::shared().held();
}

qint64 FaviconBatch::peakHeldBytes()
{
    return LookupQueue::shared().peak();
}

void FaviconBatch::resetPeak()
{
    LookupQueue::shared().resetPeak();
}

void FaviconBatch::setBounds(qint64 queueBytes, qint64 passBytes)
{
    LookupQueue::shared().setBounds(queueBytes, passBytes);
}
