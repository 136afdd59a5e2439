#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ScannedIdentity;

// The stand-in for the shared HTTP cookie storage through which Safari's
// cookies are read and deleted: the storage's own file in the home,
// "Library/Cookies/Cookies.binarycookies", in the binary cookie format
// ("cook", big-endian page table, little-endian pages of cookie records,
// checksum, footer, and whatever follows it).
//
// A file of another shape yields no cookies, is never rewritten and is logged.
// A removal rewrites the file atomically and only over the file it read
// (FileRewrite), every other cookie kept byte for byte as read.
class HTTPCookieStorage
{
public:
    struct Cookie
    {
        QString domain;
        // The whole record as stored, written back unchanged.
        QByteArray record;
    };

    // The storage of the real home.
    static HTTPCookieStorage sharedHTTPCookieStorage();
    explicit HTTPCookieStorage(const QString &path);

    QString path() const { return m_path; }

    // The domain of every cookie, in file order; empty when the file is
    // missing or of another shape.
    QStringList cookieDomains() const;
    // Removes every cookie whose domain, without one leading dot, equals the
    // domain: how many left the file (0 when none matched), or -1 when the
    // file could not be read or rewritten (a file that is a symbolic link is
    // never rewritten); *why then says why (FileRewrite's words for a write,
    // SafariPlistList::readFailure's for a read), and is emptied otherwise.
    int deleteCookiesForDomain(const QString &domain, QString *why = nullptr);

    // The cookies of a file's bytes, or nothing when the bytes are not of the format.
    static std::optional<QList<Cookie>> decode(const QByteArray &bytes, QByteArray *trailer = nullptr);
    // A file of these cookies (one page) followed by the trailer.
    static QByteArray encode(const QList<Cookie> &cookies, const QByteArray &trailer = QByteArray());

private:
    // With `identity`, read for a rewrite (see FileRewrite). Nothing when the
    // file could not be read or is not of the format; *why then says which.
    std::optional<QList<Cookie>> read(QByteArray *trailer, ScannedIdentity *identity = nullptr, QString *why = nullptr) const;

    QString m_path;
};
