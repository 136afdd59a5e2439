#pragma once

#include <QMutex>
#include <QSet>
#include <QStringList>
#include <atomic>

#include "browser/KypCookieDBManager.h"
#include "public/ScaneOuputObject.h"

// The cookies of Safari, Chrome and Firefox as domains: one item per
// distinct domain, the user's kept domains left out, the malicious ones set
// apart. Removing an item removes every cookie of its domain. Safari's
// cookies go through HTTPCookieStorage, Chrome's and Firefox's through their
// databases.
//
// The shared instance serves the privacy engine; the settings pages make
// private ones for allCookies(). The three readers may run side by side,
// each touching only its own browser's flag, list and store.
class CookieManager
{
public:
    static constexpr qsizetype kNotFound = -1;

    static CookieManager &shareCookie();
    CookieManager();

    // Loads the malicious domains from "CV3.data" while the list is empty.
    void loadBadCookie();
    QStringList badCookie() const;

    // Append the browser's items: malicious domains to `risky`, the others
    // to `normal`.
    void getSafariCookie(ScaneOuputObjectList &normal, ScaneOuputObjectList &risky);
    void getChromeCookie(ScaneOuputObjectList &normal, ScaneOuputObjectList &risky);
    void getFireFoxCookie(ScaneOuputObjectList &normal, ScaneOuputObjectList &risky);

    void stopScan();
    // The engine clears the flags once when a scan starts, so that a stop made
    // before a reader began still reaches it.
    void clearStop();

    // The distinct domains of the three browsers, kept domains left out.
    QStringList allCookies();

    // Removes the cookies of the checked items and takes the items whose
    // cookies left their store out of the list; returns how many. A checked
    // item whose domain is now kept, whose browser runs, or whose store
    // deleted nothing stays listed and checked, marked as not removed. Each
    // database store's removals are one transaction.
    // A Stop (*stop set) ends the store statement running and keeps nothing of its store.
    int removeCookie(ScaneOuputObjectList &items, const std::atomic<bool> *stop = nullptr);
    // The browsers ("Safari", "Chrome", "Firefox") whose cookies the last
    // removal left alone because they were running.
    QSet<QString> refusedBrowsers() const;
    // Why the last removal could not rewrite Safari's file (its first
    // failure); empty when it could or had not to.
    QString safariWriteFailure() const;
    // The browsers whose cookie store the last listing found but could not read.
    QSet<QString> unreadableBrowsers() const;

    static QString deleteFirstDot(const QString &domain);
    // The index of the first keep entry inside the domain or holding it,
    // ignoring case; kNotFound otherwise and for an empty domain.
    static qsizetype cookieNeedKeep(const QString &domain, const QStringList &keepList);

    KypCookieDBManager &chromeCookieDB() { return m_chromeCookieDB; }
    KypCookieDBManager &firefoxCookieDB() { return m_firefoxCookieDB; }

private:
    enum Browser { Safari, Chrome, Firefox };
    QStringList readDomains(Browser browser);
    QStringList distinctKept(const QStringList &texts, const QStringList &keepList) const;
    void read(Browser browser, ScaneOuputObjectList &normal, ScaneOuputObjectList &risky);

    std::atomic<bool> m_stop[3] = {false, false, false};
    KypCookieDBManager m_chromeCookieDB;
    KypCookieDBManager m_firefoxCookieDB;
    mutable QMutex m_lock; // guards the domain lists and the malicious list
    QStringList m_domains[3];
    QStringList m_badCookie;
    QSet<QString> m_refused;
    QString m_safariWriteFailure;
};
