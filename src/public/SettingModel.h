#pragma once

#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "public/DataSource.h"

// The process-wide settings: what the shell works out at start (home-folder
// access, sound, guide), the sort choice of the list being sorted, the table
// of language names, and working copies of two lists the user edits in the
// user defaults: the cookie domains to keep ("Keep_Cookie") and the app
// localisations to keep ("Keep_Language"). The model reads those lists but
// never writes them; the pages that edit them write them back.
//
// Threads: any thread may call it. The lists are loaded and re-sorted under
// lock(); a page that edits a list (read, change, set back) holds lock()
// around the whole edit. Workers read the kept cookies only through the
// keepCookiesRecord() snapshot.
class SettingModel
{
public:
    // The one instance of the process, created on first use, never destroyed.
    static SettingModel &shareSettingModel();

    // A model of its own (tests); loads the language table like the shared one.
    SettingModel();
    SettingModel(const SettingModel &) = delete;
    SettingModel &operator=(const SettingModel &) = delete;

    QRecursiveMutex &lock() { return m_lock; }

    // Home-folder access has been granted.
    bool selectFile() const { return m_selectFile.load(); }
    void setSelectFile(bool granted) { m_selectFile.store(granted); }
    bool playSound() const { return m_playSound.load(); }
    void setPlaySound(bool play) { m_playSound.store(play); }
    bool showGuide() const { return m_showGuide.load(); }
    void setShowGuide(bool show) { m_showGuide.store(show); }
    // A first-run guide is still to be shown: on until the user dismisses
    // one, for the rest of the run.
    bool firstRun() const { return m_firstRun.load(); }
    void setFirstRun(bool first) { m_firstRun.store(first); }

    // The sort choice of the list about to be sorted. Not owned: the list
    // controller owns it, and once it is gone the choice reads as a fresh
    // DataSource (largest first).
    std::shared_ptr<DataSource> source() const;
    void setSource(const std::shared_ptr<DataSource> &source);
    // A copy of the current choice.
    DataSource currentSource() const;

    // Language code (reduced, "zh") -> {"country": flag image name,
    // "language": display name}, from the bundled "Language" list.
    QVariantMap languageInfos() const;
    void setLanguageInfos(const QVariantMap &infos);

    // The default kept cookie domains (bundled "keepCookie" list).
    QStringList deCookie() const;
    void setDeCookie(const QStringList &domains);
    // The kept cookie domains; the cookies page edits them under lock().
    QStringList keepCookies() const;
    void setKeepCookies(const QStringList &domains);
    // The kept app localisations; the settings page edits them under lock().
    QStringList keepLanguages() const;
    void setKeepLanguages(const QStringList &codes);
    // keepLanuage() had to add the system language, which is then protected.
    bool onlyOne() const;
    void setOnlyOne(bool only);
    QString localString() const;
    void setLocalString(const QString &code);

    // Loads the default and the kept cookie domains on the first call (an
    // empty "Keep_Cookie" takes the first ten defaults), and re-sorts the
    // kept domains on every call.
    void loadKeepCookie();
    // Puts the user's own domains before the default ones.
    void sortCookie();
    // A copy of the kept cookie domains for workers.
    QStringList keepCookiesRecord() const;

    // The system language in reduced form ("en", "zh"), worked out once;
    // empty when the system names none.
    QString localStr();
    // The kept app localisations: "Keep_Language" (or, on first use, the
    // keyboard languages) with "en" and the system language added. Worked
    // out on the first call; later calls return the list as it now stands.
    QStringList keepLanuage();
    // Replaces the kept app localisations with these codes, in order.
    void addKeepLanuage(const QStringList &codes);

    // Where the system language comes from: the user's preferred languages,
    // first the system one ("en-GB", "zh-Hans"). Defaults to the system locale.
    void setPreferredLanguagesSource(std::function<QStringList()> source);
    // The stand-in for the languages of the enabled keyboard input sources,
    // in order. Defaults to the system locale's user-interface languages.
    void setInputLanguagesSource(std::function<QStringList()> source);

    static QString languageResourcePath();
    static QString keepCookieResourcePath();

private:
    QString systemLanguageCode() const;

    mutable QRecursiveMutex m_lock;
    std::atomic<bool> m_selectFile{false};
    std::atomic<bool> m_playSound{false};
    std::atomic<bool> m_showGuide{false};
    std::atomic<bool> m_firstRun{true};
    // Its own lock: comparators on any thread read it, and must not wait
    // for a page that holds lock() over a list edit.
    mutable QMutex m_sourceLock;
    std::weak_ptr<DataSource> m_source;
    QVariantMap m_languageInfos;
    std::optional<QStringList> m_deCookie;
    std::optional<QStringList> m_keepCookies;
    std::optional<QStringList> m_keepLanguages;
    bool m_onlyOne = false;
    std::optional<QString> m_localString;
    std::function<QStringList()> m_preferredLanguages;
    std::function<QStringList()> m_inputLanguages;
};
