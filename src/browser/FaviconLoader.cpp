#include "browser/FaviconLoader.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "browser/FaviconMatcher.h"
#include "browser/KypDBManager.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/ReadBudget.h"
#include "platform/SharedInstance.h"
#include "public/FileManagerAddation.h"

namespace {
const QString kStockIcon = QStringLiteral("language-icon");

// A pass looks at its generation and Stop every so many links.
constexpr qsizetype kLinksBetweenChecks = 1024;
// How long loadData() waits for the last scan's lookups to let its tables go.
constexpr int kReleaseWaitMs = 10000;

// Generations are unique in the process, so a lookup of a loader dropped
// between tests is never taken for one of the next loader's.
std::atomic<quint64> lastGeneration{0};

quint64 nextGeneration()
{
    return ++lastGeneration;
}

char16_t charAt(QStringView text, qsizetype at)
{
    return text[at].unicode();
}

// A byte of UTF-8 beyond ASCII is never a host character here.
char16_t charAt(QByteArrayView text, qsizetype at)
{
    return uchar(text[at]);
}

// A hash entry's share besides its key's text: its slot, the key's header,
// the value and the room the hash keeps free.
constexpr qint64 kHashEntryBytes = 64;

// What a text read from a store holds: a QString made from UTF-8 keeps room
// for as many characters as it had bytes.
qint64 heldText(const QString &text)
{
    return ReadBudget::heldText(text.capacity());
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
    : m_generation(nextGeneration())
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
        ConsoleLog::log(QStringLiteral("SQLite %1: store refused: its icon links and icons would hold more than %2 bytes")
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
        if (fits) {
            tables->linkCharacters += link.address.size();
            tables->longestLink = std::max(tables->longestLink, link.address.size());
            tables->links.append(std::move(link));
        }
        return fits;
    });
    if (!fits)
        return refuse();
    // An unreadable link table makes every lookup miss; the icons are not needed then.
    if (!linksRead)
        tables->links.clear();
    if (tables->links.isEmpty() || m_stop)
        return std::make_shared<Tables>();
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
    tables->held = m_linksHeld;
    *m_linksHeld += tables->links.size();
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

void FaviconLoader::clearStop()
{
    m_generation = nextGeneration();
    m_stop = false;
}

void FaviconLoader::endLookups()
{
    m_generation = nextGeneration();
}

void FaviconLoader::loadData()
{
    // The last scan's lookups end, and its tables go before the new ones are
    // read: holding both took a second scan to twice the first's memory.
    m_generation = nextGeneration();
    std::weak_ptr<const Tables> previous[3];
    {
        QMutexLocker locker(&m_lock);
        for (int browser : {Safari, Chrome, Firefox}) {
            previous[browser] = m_tables[browser];
            m_tables[browser] = std::make_shared<const Tables>();
        }
    }
    // A pass looks at its generation every few links, so this is short.
    QElapsedTimer waited;
    waited.start();
    while (std::any_of(std::begin(previous), std::end(previous), [](const auto &tables) { return !tables.expired(); })) {
        if (waited.elapsed() > kReleaseWaitMs) {
            ConsoleLog::log(QStringLiteral("Icon lookups of the last scan still hold its tables after %1 ms").arg(waited.elapsed()));
            break;
        }
        QThread::usleep(200);
    }
    ReadBudget::giveMemoryBack();
    std::shared_ptr<const Tables> read[3];
    // The three stores are read side by side: the scan waits for them before its readers start.
    Dispatch::apply(3, [this, &read](int browser) {
        if (m_readHook)
            m_readHook();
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

qint64 FaviconLoader::linkCharacters(int browser) const
{
    return browser < Safari || browser > Firefox ? 0 : tables(browser)->linkCharacters;
}

qsizetype FaviconLoader::longestLink(int browser) const
{
    return browser < Safari || browser > Firefox ? 0 : tables(browser)->longestLink;
}

QString FaviconLoader::getFavicon(const QString &text, int browser)
{
    return getFavicons({text}, browser).first();
}

QStringList FaviconLoader::getFavicons(const QStringList &texts, int browser)
{
    return getFavicons(texts, browser, generation());
}

QStringList FaviconLoader::getFavicons(const QStringList &texts, int browser, quint64 generation)
{
    QStringList answers(texts.size(), kStockIcon);
    if (browser < Safari || browser > Firefox || m_generation != generation)
        return answers;
    const std::shared_ptr<const Tables> table = tables(browser);
    // The distinct texts not answered yet, and which of them each place asked.
    QList<QString> unknown;
    QHash<QString, qint32> unknownAt;
    std::vector<qint32> askedAt(size_t(texts.size()), -1);
    {
        QReadLocker locker(&table->answersLock);
        for (qsizetype at = 0; at < texts.size(); ++at) {
            const QString &text = texts.at(at);
            if (text.isEmpty())
                continue;
            const auto known = table->answers.constFind(text);
            if (known != table->answers.cend()) {
                answers[at] = *known;
                continue;
            }
            auto slot = unknownAt.constFind(text);
            if (slot == unknownAt.cend()) {
                slot = unknownAt.insert(text, qint32(unknown.size()));
                unknown.append(text);
            }
            askedAt[size_t(at)] = *slot;
        }
    }
    if (unknown.isEmpty() || table->links.isEmpty() || hasEnded(generation))
        return answers;
    const std::optional<QStringList> found = answersOf(*table, unknown, generation);
    if (!found)
        return answers;
    for (qsizetype at = 0; at < texts.size(); ++at) {
        if (askedAt[size_t(at)] >= 0)
            answers[at] = found->at(askedAt[size_t(at)]);
    }
    return answers;
}

std::optional<QStringList> FaviconLoader::answersOf(const Tables &table, const QList<QString> &texts, quint64 generation)
{
    ++m_passes;
    FaviconMatcher matcher(texts);
    const QList<Link> &links = table.links;
    for (qsizetype at = 0; at < links.size() && !matcher.allFound(); ++at) {
        if (at % kLinksBetweenChecks == 0) {
            if (m_passHook)
                m_passHook(at);
            if (hasEnded(generation)) {
                m_matcherSteps += matcher.steps();
                return std::nullopt;
            }
        }
        matcher.feed(links.at(at).address, at);
    }
    m_matcherSteps += matcher.steps();
    QStringList answers;
    answers.reserve(texts.size());
    for (qsizetype text = 0; text < texts.size(); ++text) {
        const qsizetype first = matcher.firstLink(text);
        FaviconData *icon = first >= 0 ? table.iconsByID.value(links.at(first).iconID) : nullptr;
        answers.append(icon ? icon->icon() : kStockIcon);
    }
    QWriteLocker locker(&table.answersLock);
    for (qsizetype text = 0; text < texts.size(); ++text) {
        if (table.answers.contains(texts.at(text)))
            continue;
        // A hash entry's share: its slot, two string headers and the allocator's.
        const qint64 held = 2 * (texts.at(text).size() + answers.at(text).size()) + 96;
        if (table.answersHeld + held > kAnswersBytes) {
            table.answers.clear();
            table.answersHeld = 0;
        }
        table.answers.insert(texts.at(text), answers.at(text));
        table.answersHeld += held;
    }
    return answers;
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
