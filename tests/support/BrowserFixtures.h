#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

struct sqlite3;

// Browser stores written under the temporary home with the browsers' own
// schemas, in the layout the privacy engine reads and, where a browser has
// moved on, in its current layout. Shared by the engine tests, the screen
// tests and the benchmark; nothing here uses the test framework, so a
// failure is returned.
namespace BrowserFixtures {

// The stores' paths under the home folder.
QString chromeDefault();
QString chromeCookiesPath();
// Where current Chrome keeps its cookies.
QString chromeNetworkCookiesPath();
QString chromeHistoryPath();
QString chromeTopSitesPath();
QString chromeFaviconsPath();
// A profile folder of Firefox's support files ("Profiles/<name>").
QString firefoxProfile(const QString &name = QStringLiteral("abcd.default"));
QString safariFolder();
QString safariHistoryPath();
QString safariTopSitesPath();
QString safariIconsPath();
QString safariCookiesPath();

// Runs the statements on the store, creating it; each statement with its
// row of bound values (a missing row binds nothing).
bool execute(const QString &path, const QStringList &statements, const QList<QVariantList> &rows = {});
// Runs one statement once per row of values, in one transaction.
bool insertRows(const QString &path, const QString &statement, const QList<QVariantList> &rows);

// Chrome "Cookies": one row per host_key.
bool writeChromeCookies(const QStringList &hostKeys);
// Firefox "cookies.sqlite": one row per domain; with baseDomain as older
// Firefox kept it, or only host as current Firefox does.
bool writeFirefoxCookies(const QStringList &domains, bool withBaseDomain = true, const QString &profile = firefoxProfile());

struct ChromeUrl
{
    QString url;
    QVariant title;
    qint64 lastVisitTime = 0;
    int visitCount = 1;
};
bool writeChromeHistory(const QList<ChromeUrl> &urls);

struct Place
{
    qint64 id = 0;
    QString url;
    QVariant title;
    QVariant lastVisitDate;
    // One visit row per time.
    QList<qint64> visits;
    QVariant faviconId;
};
struct FirefoxIcon
{
    qint64 id = 0;
    QByteArray data;
};
// places.sqlite: with moz_favicons and moz_places.favicon_id (older Firefox)
// or without them and a favicons.sqlite beside it (current Firefox).
bool writeFirefoxPlaces(
    const QList<Place> &places, bool olderLayout = true, const QList<FirefoxIcon> &icons = {}, const QString &profile = firefoxProfile());

struct TopSite
{
    QString url;
    QVariant title;
};
// "Top Sites" with table urls (older Chrome) or top_sites (current Chrome).
bool writeChromeTopSites(const QList<TopSite> &sites, bool olderLayout = true);

struct IconLink
{
    QString pageUrl;
    qint64 iconId = 0;
};
struct IconBlob
{
    qint64 iconId = 0;
    QVariant data; // QByteArray, or a null value
};
bool writeChromeFavicons(const QList<IconLink> &links, const QList<IconBlob> &icons);
bool writeSafariIcons(const QList<IconLink> &links, const QList<IconBlob> &icons);

// A Safari history entry: the address under the empty key, "title",
// "lastVisitedDate" as text.
QVariantMap safariEntry(const QString &url, const QString &title, const QString &lastVisitedDate);
bool writeSafariHistory(const QVariantList &entries, bool binary = true, const QVariantMap &otherKeys = {});
QVariantMap safariTopSite(const QString &url, const QString &title);
bool writeSafariTopSites(const QVariantList &entries, bool binary = true, const QVariantMap &otherKeys = {});

// Cookies.binarycookies holding one cookie per (domain, name), in two pages.
QByteArray binaryCookies(const QList<QPair<QString, QString>> &cookies, const QByteArray &trailer = QByteArray());
bool writeSafariCookies(const QList<QPair<QString, QString>> &cookies);

// A page of the current-layout stores, with what current browsers keep of
// a visit besides the page itself.
struct Page
{
    QString url;
    QString title;
    // Visit times in the browser's own count (Chrome: microseconds since
    // 1601; Firefox: microseconds since 1970), oldest first.
    QList<qint64> visits;
    // Firefox: a bookmark keeps the page; Chrome: ignored.
    bool bookmarked = false;
    // A search typed for the page (Chrome keyword_search_terms, Firefox
    // moz_inputhistory) and the title the browser's annotations keep.
    QString searchTerm;
};
// Current Chromium "History" (urls, visits, visit_source, segments,
// segment_usage, keyword_search_terms, content and context annotations,
// clusters, visited links).
bool writeCurrentChromeHistory(const QList<Page> &pages);
// Current Firefox places.sqlite (moz_origins, moz_places with origin_id and
// the frecency columns, visits, input history, bookmarks, keywords,
// annotations, page metadata and their extras).
bool writeCurrentFirefoxPlaces(const QList<Page> &pages, const QString &profile = firefoxProfile());
// A current Chromium "History" of that many pages (and a visit each) besides
// the first one given, as a heavy user's years leave it: addresses on 2,000
// hosts ("https://host<n % 2000>.example/page<n>"), titles "Page <n>", built
// in one statement per table. `realLengths`: addresses of about 100
// characters and titles of about 50, as real pages have.
bool writeHeavyChromeHistory(int pages, bool realLengths = false);
// Current Chromium "Cookies" at Default/Network/Cookies.
bool writeCurrentChromeCookies(const QStringList &hostKeys);

// A 1x1 PNG, and bytes that are no image.
QByteArray pngBytes();
QByteArray badImageBytes();

// A store that is not a database at all.
bool writeDamaged(const QString &path);
// Damaged Safari property lists, each with what it shows: garbage, a binary
// list cut short, a binary list referring past its objects, a list whose top
// is no dictionary, and one whose `key` holds no list.
QList<QPair<QString, QByteArray>> damagedPlists(const QString &key);
bool writeDamagedPlist(const QString &path, const QByteArray &bytes);

// A database holding only a table no browser has.
bool writeUnknown(const QString &path);

// Puts a view of the same name and columns in the place of the store's
// table, one that never ends: a recursive count that yields no row at all,
// or (endlessRows) one row after another without end.
bool replaceWithEndlessView(const QString &path, const QString &table, bool endlessRows);
// The same with rows without end whose every value is a distinct blob of
// `blobBytes` random bytes.
bool replaceWithBlobView(const QString &path, const QString &table, int blobBytes);
// The table rebuilt with its rows, every column but the first now worked out
// at each read by `expression` (a generated column).
bool replaceWithComputedColumns(const QString &path, const QString &table, const QString &expression);

// Adds a table `filler` and a trigger that, after every row deleted from
// `table`, puts a zero blob of 4,000,000 bytes into it: a delete that fires
// it grows the store by megabytes a row.
bool addFillingTrigger(const QString &path, const QString &table);
// The rows of `filler` (-1 when it cannot be read).
qint64 fillerRows(const QString &path);
// Fills the file system holding `folder` to its last byte with a file
// "filler" in it; false when that file cannot be made.
bool fillDisk(const QString &folder);

// Holds the store locked the way a running browser does (an exclusive
// transaction on another connection), or the way another program reading it
// does (a read transaction), until destroyed.
class StoreLock
{
public:
    enum class Hold { Writing, Reading };
    explicit StoreLock(const QString &path, Hold hold = Hold::Writing);
    ~StoreLock();
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;
    bool isLocked() const { return m_locked; }

private:
    sqlite3 *m_db = nullptr;
    bool m_locked = false;
};

} // namespace BrowserFixtures
