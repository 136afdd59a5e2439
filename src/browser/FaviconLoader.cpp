#include "browser/FaviconLoader.h"

#include <QFileInfo>
#include <QUrl>
#include <QVarLengthArray>
#include <algorithm>
#include <vector>

#include "browser/KypDBManager.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/ReadBudget.h"
#include "platform/SharedInstance.h"
#include "public/FileManagerAddation.h"

namespace {
const QString kStockIcon = QStringLiteral("language-icon");

char16_t charAt(QStringView text, qsizetype at)
{
    return text[at].unicode();
}

// A byte of UTF-8 beyond ASCII is never a host character here.
char16_t charAt(QByteArrayView text, qsizetype at)
{
    return uchar(text[at]);
}

constexpr int kPairBits = 16;
constexpr quint32 kPairBuckets = quint32(1) << kPairBits;

// What the index holds whatever the links: the starts of the pair lists, the
// first link of each character, and the two lists that count the pairs while
// it is built.
constexpr qint64 kIndexFixedBytes = qint64(3 * (kPairBuckets + 1) + 0x10000) * 4;
// A hash entry's share besides its key's text: its slot, the key's header,
// the value and the room the hash keeps free.
constexpr qint64 kHashEntryBytes = 64;

// What a text read from a store holds: a QString made from UTF-8 keeps room
// for as many characters as it had bytes.
qint64 heldText(const QString &text)
{
    return ReadBudget::heldText(text.capacity());
}

// The list of a pair of neighbouring characters.
quint32 pairBucket(QChar first, QChar second)
{
    const quint32 pair = (quint32(first.unicode()) << 16) | second.unicode();
    return (pair * 2654435761U) >> (32 - kPairBits);
}

bool isLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isHostCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || isDigit(c) || c == u'.' || c == u'-';
}

// The host of a plain "scheme://host[:port][/?#...]" address whose host is
// lower-case letters, digits, dots and hyphens in labels QUrl takes as they
// are, as its start and length; a length of 0 for anything else (user info,
// brackets, escapes, upper case, punycode, numeric hosts, odd labels or
// ports), which goes to QUrl. A parse per visit was most of a heavy
// history's icon work.
template <typename View> std::pair<qsizetype, qsizetype> plainHost(View address)
{
    const qsizetype size = address.size();
    if (size == 0 || !isLetter(charAt(address, 0)))
        return {0, 0};
    qsizetype at = 1;
    while (at < size) {
        const char16_t c = charAt(address, at);
        if (!isLetter(c) && !isDigit(c) && c != u'+' && c != u'-' && c != u'.')
            break;
        ++at;
    }
    if (size - at < 3 || charAt(address, at) != u':' || charAt(address, at + 1) != u'/' || charAt(address, at + 2) != u'/')
        return {0, 0};
    const qsizetype start = at + 3;
    qsizetype end = start;
    while (end < size && isHostCharacter(charAt(address, end)))
        ++end;
    qsizetype after = end;
    if (after < size && charAt(address, after) == u':') {
        const qsizetype digits = ++after;
        int port = 0;
        while (after < size && isDigit(charAt(address, after)) && after - digits < 6)
            port = port * 10 + (charAt(address, after++) - u'0');
        if (after == digits || after - digits > 5 || port > 65535)
            return {0, 0};
    }
    if (after < size) {
        const char16_t next = charAt(address, after);
        if (next != u'/' && next != u'?' && next != u'#')
            return {0, 0};
    }
    const qsizetype length = end - start;
    if (length == 0 || length > 253)
        return {0, 0};
    qsizetype labelStart = start;
    for (qsizetype i = start; i <= end; ++i) {
        if (i < end && charAt(address, i) != u'.')
            continue;
        const qsizetype labelSize = i - labelStart;
        if (labelSize == 0 || labelSize > 63 || charAt(address, labelStart) == u'-' || charAt(address, i - 1) == u'-')
            return {0, 0};
        if (labelSize >= 4 && charAt(address, labelStart) == u'x' && charAt(address, labelStart + 1) == u'n'
            && charAt(address, labelStart + 2) == u'-' && charAt(address, labelStart + 3) == u'-')
            return {0, 0};
        // A last label starting with a digit may make an IPv4 address, which QUrl rewrites.
        if (i == end && isDigit(charAt(address, labelStart)))
            return {0, 0};
        labelStart = i + 1;
    }
    return {start, length};
}
} // namespace

FaviconLoader &FaviconLoader::loader()
{
    static SharedInstance<FaviconLoader> shared([] { return new FaviconLoader; });
    return *shared.get();
}

FaviconLoader::FaviconLoader()
{
    const QString home = FileManagerAddation::homePath();
    m_safariPath = home + QStringLiteral("/Library/Safari/WebpageIcons.db");
    m_chromePath = home + QStringLiteral("/Library/Application Support/Google/Chrome/Default/Favicons");
    m_firefoxPath = KypDBManager::pathOfDatabase(
        KypDBManager::formatterPath(QStringLiteral("~/Library/Application Support/Firefox/Profiles")), QStringLiteral("places.sqlite"));
    for (auto &table : m_tables)
        table = std::make_shared<const Tables>();
}

std::shared_ptr<const FaviconLoader::Tables> FaviconLoader::readTables(const QString &path, const Layout &layout, ReadBudget &budget) const
{
    auto tables = std::make_shared<Tables>();
    if (path.isEmpty())
        return tables;
    SqliteDatabase db(path);
    db.setStop(&m_stop);
    // A view or a computed column where a table belongs could yield without end.
    if (!db.open(SqliteDatabase::ReadOnly) || !db.requireTables(layout.tables))
        return tables;
    // Tables that would pass the bound are dropped whole, never kept in part.
    bool fits = true;
    const auto refuse = [&] {
        tables = std::make_shared<Tables>();
        ReadBudget::giveMemoryBack();
        ConsoleLog::log(QStringLiteral("SQLite %1: store refused: its icon links, their index and icons would hold more than %2 bytes")
                            .arg(path)
                            .arg(budget.total()));
        return tables;
    };
    // Columns: address and icon id of a link (the last column), data and icon id of an icon.
    const bool linkIDMayBeNull = layout.linkIDMayBeNull;
    const bool linksRead = db.forEachRow(layout.linkSQL, {}, [&tables, &budget, &fits, linkIDMayBeNull](const QVariantList &row) {
        const QVariant &address = row.first();
        const QVariant &id = row.last();
        // A missing address never matches; neither does a page without an icon.
        if (address.typeId() != QMetaType::QString || (linkIDMayBeNull && id.isNull()))
            return true;
        Link link{address.toString(), id.toLongLong()};
        // Its slot, and the room the list keeps free as it grows.
        fits = budget.take(heldText(link.address) + 2 * qint64(sizeof(Link)));
        if (fits)
            tables->links.append(std::move(link));
        return fits;
    });
    if (!fits)
        return refuse();
    // An unreadable link table makes every lookup miss; the icons are not needed then.
    if (!linksRead)
        tables->links.clear();
    if (tables->links.isEmpty())
        return tables;
    fits = indexLinks(*tables, budget, m_stop);
    if (m_stop)
        return std::make_shared<Tables>();
    if (!fits)
        return refuse();
    const bool iconsRead = db.forEachRow(layout.iconSQL, {}, [&tables, &budget, &fits](const QVariantList &row) {
        const QVariant &data = row.at(0);
        const QByteArray bytes = data.typeId() == QMetaType::QByteArray ? data.toByteArray() : QByteArray();
        auto icon = std::make_shared<FaviconData>(row.at(1).toLongLong(), bytes);
        // Only an icon that decodes keeps its bytes; each one its block, its
        // slot with the list's free room, and its entry by id.
        fits = budget.take((icon->decodes() ? ReadBudget::heldBlob(bytes.size()) : 0) + qint64(sizeof(FaviconData)) + 32
            + 2 * qint64(sizeof(icon)) + kHashEntryBytes);
        if (!fits)
            return false;
        if (!tables->iconsByID.contains(icon->iconID()))
            tables->iconsByID.insert(icon->iconID(), icon.get());
        tables->icons.append(std::move(icon));
        return true;
    });
    if (!fits)
        return refuse();
    if (!iconsRead) {
        tables->iconsByID.clear();
        tables->icons.clear();
    }
    return tables;
}

std::shared_ptr<const FaviconLoader::Tables> FaviconLoader::readFirefox(const QString &placesPath, ReadBudget &budget) const
{
    // Older Firefox kept the icons in places.sqlite; current Firefox has a
    // favicons.sqlite beside it and no moz_places.favicon_id.
    bool older = false;
    if (!placesPath.isEmpty() && QFileInfo::exists(placesPath)) {
        SqliteDatabase places(placesPath);
        places.setStop(&m_stop);
        older = places.open(SqliteDatabase::ReadOnly) && places.columns(QStringLiteral("moz_places")).contains(QLatin1String("favicon_id"));
    }
    if (older)
        return readTables(placesPath,
            {{QStringLiteral("moz_places"), QStringLiteral("moz_favicons")},
                QStringLiteral("select distinct url, id, favicon_id from %1").arg(QStringLiteral("moz_places")), true,
                QStringLiteral("select distinct data, id from %1").arg(QStringLiteral("moz_favicons"))},
            budget);
    const QString favicons = placesPath.isEmpty() ? QString() : QFileInfo(placesPath).absolutePath() + QStringLiteral("/favicons.sqlite");
    if (favicons.isEmpty() || !QFileInfo::exists(favicons))
        return std::make_shared<Tables>();
    return readTables(favicons,
        {{QStringLiteral("moz_pages_w_icons"), QStringLiteral("moz_icons_to_pages"), QStringLiteral("moz_icons")},
            QStringLiteral("select distinct %1.page_url, %2.icon_id from %1 join %2 on %2.page_id = %1.id")
                .arg(QStringLiteral("moz_pages_w_icons"), QStringLiteral("moz_icons_to_pages")),
            false, QStringLiteral("select distinct data, id from %1").arg(QStringLiteral("moz_icons"))},
        budget);
}

void FaviconLoader::loadData()
{
    std::shared_ptr<const Tables> read[3];
    // The three stores are read side by side: the scan waits for them before its readers start.
    Dispatch::apply(3, [this, &read](int browser) {
        // Taken while the tables are read; they are dropped whole when they do not fit.
        ReadBudget budget(m_storeBytes);
        switch (browser) {
        case Safari:
            read[Safari] = readTables(m_safariPath,
                {{QStringLiteral("PageURL"), QStringLiteral("IconData")},
                    QStringLiteral("select distinct url, iconID from %1").arg(QStringLiteral("PageURL")), false,
                    QStringLiteral("select distinct data, iconID from %1").arg(QStringLiteral("IconData"))},
                budget);
            break;
        case Chrome:
            read[Chrome] = readTables(m_chromePath,
                {{QStringLiteral("icon_mapping"), QStringLiteral("favicon_bitmaps")},
                    QStringLiteral("select distinct page_url, icon_id from %1").arg(QStringLiteral("icon_mapping")), false,
                    QStringLiteral("select distinct image_data, icon_id from %1").arg(QStringLiteral("favicon_bitmaps"))},
                budget);
            break;
        case Firefox:
            read[Firefox] = readFirefox(m_firefoxPath, budget);
            break;
        }
    });
    QMutexLocker locker(&m_lock);
    for (int browser : {Safari, Chrome, Firefox})
        m_tables[browser] = std::move(read[browser]);
}

std::shared_ptr<const FaviconLoader::Tables> FaviconLoader::tables(int browser) const
{
    QMutexLocker locker(&m_lock);
    return m_tables[browser];
}

QString FaviconLoader::getFavicon(const QString &text, int browser)
{
    if (browser < Safari || browser > Firefox || text.isEmpty())
        return kStockIcon;
    if (m_stop)
        return kStockIcon;
    const std::shared_ptr<const Tables> table = tables(browser);
    return answerOf(*table, text);
}

QStringList FaviconLoader::getFavicons(const QStringList &texts, int browser)
{
    QStringList answers(texts.size(), kStockIcon);
    if (browser < Safari || browser > Firefox)
        return answers;
    const std::shared_ptr<const Tables> table = tables(browser);
    QList<qsizetype> unknown;
    {
        QReadLocker locker(&table->answersLock);
        for (qsizetype at = 0; at < texts.size(); ++at) {
            if (texts.at(at).isEmpty())
                continue;
            const auto known = table->answers.constFind(texts.at(at));
            if (known != table->answers.cend())
                answers[at] = *known;
            else
                unknown.append(at);
        }
    }
    for (const qsizetype at : std::as_const(unknown)) {
        if (m_stop)
            break;
        answers[at] = answerOf(*table, texts.at(at));
    }
    return answers;
}

QString FaviconLoader::answerOf(const Tables &table, const QString &text)
{
    {
        // Asked before, twice in one batch, or worked out by another block meanwhile.
        QReadLocker locker(&table.answersLock);
        const auto known = table.answers.constFind(text);
        if (known != table.answers.cend())
            return *known;
    }
    // The first link holding the text: one with it as its search text, unless
    // an earlier one holds it too.
    const qsizetype first = firstHolding(table, text, table.firstLinkOfText.value(text, table.links.size()));
    FaviconData *icon = first < table.links.size() ? table.iconsByID.value(table.links.at(first).iconID) : nullptr;
    const QString answer = icon ? icon->icon() : kStockIcon;
    {
        // A hash entry's share: its slot, two string headers and the allocator's.
        const qint64 held = 2 * (text.size() + answer.size()) + 96;
        QWriteLocker locker(&table.answersLock);
        if (!table.answers.contains(text)) {
            if (table.answersHeld + held > kAnswersBytes) {
                table.answers.clear();
                table.answersHeld = 0;
            }
            table.answers.insert(text, answer);
            table.answersHeld += held;
        }
    }
    return answer;
}

bool FaviconLoader::indexLinks(Tables &table, ReadBudget &budget, const std::atomic<bool> &stop)
{
    const QList<Link> &links = table.links;
    if (!budget.take(kIndexFixedBytes))
        return false;
    table.firstOfCharacter.fill(-1, 0x10000);
    qint32 *firstOf = table.firstOfCharacter.data();
    // Counted first, so the lists are one block of the exact size; a link
    // counts once in the list of a pair it holds many times.
    std::vector<qint32> lastLink(kPairBuckets, -1);
    std::vector<quint32> counts(kPairBuckets + 1, 0);
    for (qsizetype at = 0; at < links.size(); ++at) {
        if ((at & 0xfff) == 0 && stop)
            return true;
        const QString &address = links.at(at).address;
        for (qsizetype c = 0; c < address.size(); ++c) {
            qint32 &first = firstOf[address.at(c).unicode()];
            if (first < 0)
                first = qint32(at);
            if (c == 0)
                continue;
            const quint32 bucket = pairBucket(address.at(c - 1), address.at(c));
            if (lastLink[bucket] != qint32(at)) {
                lastLink[bucket] = qint32(at);
                ++counts[bucket + 1];
            }
        }
    }
    for (quint32 bucket = 0; bucket < kPairBuckets; ++bucket)
        counts[bucket + 1] += counts[bucket];
    if (!budget.take(qint64(counts[kPairBuckets]) * qint64(sizeof(qint32))))
        return false;
    table.pairStarts = QList<quint32>(counts.cbegin(), counts.cend());
    table.pairLinks.resize(counts[kPairBuckets]);
    qint32 *pairLinks = table.pairLinks.data();
    std::fill(lastLink.begin(), lastLink.end(), -1);
    for (qsizetype at = 0; at < links.size(); ++at) {
        if ((at & 0xfff) == 0 && stop)
            return true;
        const QString &address = links.at(at).address;
        for (qsizetype c = 1; c < address.size(); ++c) {
            const quint32 bucket = pairBucket(address.at(c - 1), address.at(c));
            if (lastLink[bucket] != qint32(at)) {
                lastLink[bucket] = qint32(at);
                pairLinks[counts[bucket]++] = qint32(at);
            }
        }
        const QString text = searchText(address);
        if (address.contains(text) && !table.firstLinkOfText.contains(text)) {
            // A whole address as its own search text shares the link's characters.
            if (!budget.take((text.isSharedWith(address) ? 0 : heldText(text)) + kHashEntryBytes))
                return false;
            table.firstLinkOfText.insert(text, at);
        }
    }
    return true;
}

qsizetype FaviconLoader::firstHolding(const Tables &table, const QString &text, qsizetype before)
{
    if (text.size() == 1) {
        const qint32 first = table.firstOfCharacter.value(text.at(0).unicode(), -1);
        return first >= 0 && first < before ? first : before;
    }
    if (table.pairStarts.isEmpty())
        return before;
    // The lists of the text's pairs, the shortest first; a link is searched
    // only once every list holds it.
    struct Cursor
    {
        const qint32 *at;
        const qint32 *end;
    };
    QVarLengthArray<Cursor, 64> lists;
    QVarLengthArray<quint32, 64> seen;
    for (qsizetype c = 1; c < text.size(); ++c) {
        const quint32 bucket = pairBucket(text.at(c - 1), text.at(c));
        if (std::find(seen.cbegin(), seen.cend(), bucket) != seen.cend())
            continue;
        seen.append(bucket);
        const qint32 *links = table.pairLinks.constData();
        lists.append({links + table.pairStarts.at(bucket), links + table.pairStarts.at(bucket + 1)});
    }
    if (lists.isEmpty())
        return before;
    std::sort(lists.begin(), lists.end(), [](const Cursor &a, const Cursor &b) { return a.end - a.at < b.end - b.at; });
    // Passes the cursor on to the first link at or after `link`, in steps
    // that double, so a long list is crossed in a few of them.
    const auto seek = [](Cursor &list, qint32 link) {
        qsizetype step = 1;
        while (list.end - list.at > step && list.at[step] < link) {
            list.at += step;
            step *= 2;
        }
        list.at = std::lower_bound(list.at, list.end, link);
    };
    Cursor &shortest = lists[0];
    while (shortest.at != shortest.end && *shortest.at < before) {
        const qint32 link = *shortest.at;
        qint32 later = link;
        for (qsizetype l = 1; l < lists.size() && later == link; ++l) {
            seek(lists[l], link);
            later = lists[l].at == lists[l].end ? qint32(before) : *lists[l].at;
        }
        if (later != link) {
            seek(shortest, later);
            continue;
        }
        if (table.links.at(link).address.contains(text))
            return link;
        ++shortest.at;
    }
    return before;
}

QString FaviconLoader::searchText(const QString &address)
{
    const auto [start, length] = plainHost(QStringView(address));
    if (length > 0)
        return address.mid(start, length);
    const QString host = QUrl(address).host();
    return host.isEmpty() ? address : host;
}

QString FaviconLoader::plainHostOfUtf8(QByteArrayView utf8Address)
{
    const auto [start, length] = plainHost(utf8Address);
    return length > 0 ? QString::fromLatin1(utf8Address.sliced(start, length)) : QString();
}

QString FaviconLoader::searchTextOfUtf8(QByteArrayView utf8Address)
{
    const QString plain = plainHostOfUtf8(utf8Address);
    return !plain.isEmpty() ? plain : searchText(QString::fromUtf8(utf8Address));
}
