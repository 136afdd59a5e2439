/*
 * Turns the bytes of a binary cookie file into a list of cookies and back, and removes one
 * domain's cookies by reading, filtering and replacing the file. decode walks the page table and
 * passes each page to decodePage, which cuts out the records; encode writes them all into a single
 * page. Only a record's domain is interpreted, while its bytes travel along unchanged. A removal
 * has to carry the trailer and the identity it got from read to its own write.
 */
#include "browser/HTTPCookieStorage.h"

#include "browser/SafariPlistList.h"
#include "platform/ConsoleLog.h"
#include "platform/FileRewrite.h"
#include "platform/OutsideFile.h"
#include "public/FileManagerAddation.h"

namespace {

const QByteArray kMagic("cook");
// The length is given because the text holds zero bytes: without it the array would end after the
// first four.
const QByteArray kFooter("\x07\x17\x20\x05\x00\x00\x00\x4b", 8);
// The domain offset's place in a cookie record, and the smallest record.
constexpr int kDomainOffsetAt = 16;
// Also what lets a record's domain offset (bytes 16 to 19) be read without a further size check.
constexpr int kMinRecord = 56;

// The caller must have checked that four bytes exist at the place. Reading them as unsigned keeps
// a byte above 0x7f from spreading its sign over the higher bits. The bytes 00 00 01 00 give 256
// here and 65536 in readLE.
quint32 readBE(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint32 readLE(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

void appendBE(QByteArray &out, quint32 value)
{
    out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

void appendLE(QByteArray &out, quint32 value)
{
    out.append(char(value)).append(char(value >> 8)).append(char(value >> 16)).append(char(value >> 24));
}

// One page's cookies; false when the page is not of the format.
bool decodePage(const QByteArray &page, QList<HTTPCookieStorage::Cookie> &cookies)
{
    if (page.size() < 12 || readBE(page, 0) != 0x00000100)
        return false;
    const quint32 count = readLE(page, 4);
    // Checked before the loop, so every offset read below lies inside the page: a page of 40 bytes
    // can list at most 8 records.
    if (count > quint32((page.size() - 8) / 4))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 offset = readLE(page, 8 + qsizetype(i) * 4);
        // A record must start where at least its smallest size still fits: in a page of 100 bytes,
        // at 44 or earlier.
        if (offset > quint32(page.size()) || page.size() - offset < kMinRecord)
            return false;
        const quint32 size = readLE(page, offset);
        // The record's own length must cover the smallest record and end within the page, or the
        // copy below would come out shorter than it claims.
        if (size < quint32(kMinRecord) || size > quint32(page.size()) - offset)
            return false;
        const QByteArray record = page.mid(offset, size);
        const quint32 domainAt = readLE(record, kDomainOffsetAt);
        if (domainAt >= size)
            return false;
        // Searched in the copied record, so a domain without its closing zero fails the page
        // instead of running on into the next record.
        const qsizetype end = record.indexOf('\0', domainAt);
        if (end < 0)
            return false;
        cookies.append({QString::fromUtf8(record.constData() + domainAt, end - domainAt), record});
    }
    return true;
}

// Adds up every fourth byte, beginning with the first. In a page of one cookie the header gives 0,
// the count 1, the record offset 16 and the closing zero 0, so 17 before the record's own bytes.
quint32 pageChecksum(const QByteArray &page)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < page.size(); i += 4)
        sum += uchar(page.at(i));
    return sum;
}

// Takes off one dot at most: ".example.com" becomes "example.com", and a lone "." stays as it is.
QString withoutLeadingDot(const QString &domain)
{
    return domain.size() > 1 && domain.startsWith(QLatin1Char('.')) ? domain.mid(1) : domain;
}

} // namespace

HTTPCookieStorage HTTPCookieStorage::sharedHTTPCookieStorage()
{
    return HTTPCookieStorage(FileManagerAddation::homePath() + QStringLiteral("/Library/Cookies/Cookies.binarycookies"));
}

HTTPCookieStorage::HTTPCookieStorage(const QString &path)
    : m_path(path)
{ }

std::optional<QList<HTTPCookieStorage::Cookie>> HTTPCookieStorage::decode(const QByteArray &bytes, QByteArray *trailer)
{
    if (bytes.size() < 8 || !bytes.startsWith(kMagic))
        return std::nullopt;
    const quint32 pages = readBE(bytes, 4);
    if (pages > quint32((bytes.size() - 8) / 4))
        return std::nullopt;
    // Where the first page begins, just behind the table: at 16 for two pages. It moves on by each
    // page's size and never passes the end of the bytes.
    qsizetype at = 8 + qsizetype(pages) * 4;
    QList<Cookie> cookies;
    for (quint32 i = 0; i < pages; ++i) {
        const quint32 size = readBE(bytes, 8 + qsizetype(i) * 4);
        if (size > quint32(bytes.size() - at))
            return std::nullopt;
        // One bad page gives up the whole list, cookies already added included: a partial list
        // written back would lose the others.
        if (!decodePage(bytes.mid(at, size), cookies))
            return std::nullopt;
        at += size;
    }
    // The checksum and the footer close the file; anything after them is kept.
    if (bytes.size() - at < 12 || bytes.mid(at + 4, 8) != kFooter)
        return std::nullopt;
    // Set only once the whole file was accepted; 12 is the four checksum bytes and the eight of
    // the footer.
    if (trailer)
        *trailer = bytes.mid(at + 12);
    return cookies;
}

QByteArray HTTPCookieStorage::encode(const QList<Cookie> &cookies, const QByteArray &trailer)
{
    QByteArray page;
    appendBE(page, 0x00000100);
    appendLE(page, quint32(cookies.size()));
    // The first record follows the page header, one offset per cookie and a closing zero: with two
    // cookies at 8 + 8 + 4 = 20. If the first is 60 bytes long, the second starts at 80.
    quint32 offset = quint32(8 + cookies.size() * 4 + 4);
    for (const Cookie &cookie : cookies) {
        appendLE(page, offset);
        offset += quint32(cookie.record.size());
    }
    // The four bytes the first offset allowed for; without them each offset would point four bytes
    // too far.
    appendLE(page, 0);
    for (const Cookie &cookie : cookies)
        page.append(cookie.record);
    QByteArray out = kMagic;
    appendBE(out, 1);
    appendBE(out, quint32(page.size()));
    out.append(page);
    appendBE(out, pageChecksum(page));
    out.append(kFooter);
    out.append(trailer);
    return out;
}

std::optional<QList<HTTPCookieStorage::Cookie>> HTTPCookieStorage::read(QByteArray *trailer, ScannedIdentity *identity, QString *why) const
{
    // For a rewrite, never through a link and with the file as it was read.
    const OutsideFile::Result file = identity ? FileRewrite::read(m_path, identity) : OutsideFile::read(m_path);
    // A missing file counts as an empty storage and not as a failure, so a removal then answers 0
    // and not -1.
    if (file.missing)
        return QList<Cookie>();
    if (!file.ok) {
        // Logged by the reader.
        if (why)
            *why = SafariPlistList::readFailure(file);
        return std::nullopt;
    }
    const auto cookies = decode(file.bytes, trailer);
    if (!cookies) {
        ConsoleLog::log(QStringLiteral("Cookie storage %1 is not a cookie file; left alone").arg(m_path));
        if (why)
            *why = QStringLiteral("it is damaged");
    }
    return cookies;
}

// One entry per cookie, so a domain with several cookies comes several times.
QStringList HTTPCookieStorage::cookieDomains() const
{
    QStringList domains;
    for (const Cookie &cookie : read(nullptr).value_or(QList<Cookie>()))
        domains.append(cookie.domain);
    return domains;
}

int HTTPCookieStorage::deleteCookiesForDomain(const QString &domain, QString *why)
{
    if (why)
        why->clear();
    QByteArray trailer;
    ScannedIdentity identity;
    const auto cookies = read(&trailer, &identity, why);
    if (!cookies)
        return -1;
    QList<Cookie> kept;
    for (const Cookie &cookie : *cookies) {
        if (withoutLeadingDot(cookie.domain) != domain)
            kept.append(cookie);
    }
    // Nothing matched, or there was no file: returning here leaves the disk untouched.
    if (kept.size() == cookies->size())
        return 0;
    // Only over the file that was read: one another program put under its
    // name meanwhile is never written over.
    QString written;
    if (!FileRewrite::replace(m_path, identity, encode(kept, trailer), &written)) {
        ConsoleLog::log(QStringLiteral("Cookie storage %1 could not be rewritten, %2").arg(m_path, written));
        if (why)
            *why = written;
        return -1;
    }
    return int(cookies->size() - kept.size());
}
