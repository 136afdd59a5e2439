/*
 * Keeps the settings in memory and fills the lists late: the constructor reads only the language
 * table, loadKeepCookie() loads the cookie lists, and localStr() and keepLanuage() work out their
 * answers on the first call. An unset optional means "not loaded yet" and differs from a loaded
 * empty list. The plain getters answer empty in both cases and start no load, so loadKeepCookie()
 * has to run before keepCookies() or keepCookiesRecord() can show the saved domains. A setter
 * fills the optional, so a later load leaves its value alone.
 */
#include "public/SettingModel.h"

#include <QLocale>
#include <QMutexLocker>

#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/PlistCodec.h"
#include "platform/SharedInstance.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/ItemSort.h"

namespace {

// The C locale names no language.
QStringList systemUiLanguages()
{
    QStringList languages = QLocale::system().uiLanguages();
    languages.removeIf([](const QString &tag) { return tag == QLatin1String("C") || tag == QLatin1String("POSIX"); });
    return languages;
}

// Entries that are not strings are dropped, not converted: a list of "a.com" and the number 5
// gives just "a.com". A value that is no list gives an empty result.
QStringList stringsOf(const QVariant &value)
{
    QStringList strings;
    for (const QVariant &entry : value.toList()) {
        if (entry.typeId() == QMetaType::QString)
            strings.append(entry.toString());
    }
    return strings;
}

} // namespace

SettingModel &SettingModel::shareSettingModel()
{
    static SharedInstance<SettingModel> shared([] { return new SettingModel(); });
    return *shared.get();
}

SettingModel::SettingModel()
    : m_preferredLanguages(systemUiLanguages)
    , m_inputLanguages(systemUiLanguages)
{
    // When the read fails the table stays empty and the model still works; only the log tells of
    // it.
    const QVariant infos = PlistCodec::fromFile(languageResourcePath());
    if (infos.typeId() == QMetaType::QVariantMap)
        m_languageInfos = infos.toMap();
    else
        ConsoleLog::log(QStringLiteral("cannot read the language table %1").arg(languageResourcePath()));
}

QString SettingModel::languageResourcePath()
{
    return AppPaths::resourcePath(QStringLiteral("plists/Language.plist"));
}

QString SettingModel::keepCookieResourcePath()
{
    return AppPaths::resourcePath(QStringLiteral("plists/keepCookie.plist"));
}

std::shared_ptr<DataSource> SettingModel::source() const
{
    QMutexLocker locker(&m_sourceLock);
    // The weak pointer becomes a shared one here, so the choice cannot be freed while the caller
    // holds the result. It is null once the last owner has gone.
    return m_source.lock();
}

void SettingModel::setSource(const std::shared_ptr<DataSource> &source)
{
    QMutexLocker locker(&m_sourceLock);
    m_source = source;
}

DataSource SettingModel::currentSource() const
{
    // The shared pointer is held in a local until the copy is made, so the choice outlives a list
    // controller that goes away meanwhile.
    const std::shared_ptr<DataSource> current = source();
    return current ? *current : DataSource();
}

QVariantMap SettingModel::languageInfos() const
{
    QMutexLocker locker(&m_lock);
    return m_languageInfos;
}

void SettingModel::setLanguageInfos(const QVariantMap &infos)
{
    QMutexLocker locker(&m_lock);
    m_languageInfos = infos;
}

QStringList SettingModel::deCookie() const
{
    QMutexLocker locker(&m_lock);
    return m_deCookie.value_or(QStringList());
}

void SettingModel::setDeCookie(const QStringList &domains)
{
    QMutexLocker locker(&m_lock);
    m_deCookie = domains;
}

QStringList SettingModel::keepCookies() const
{
    QMutexLocker locker(&m_lock);
    return m_keepCookies.value_or(QStringList());
}

void SettingModel::setKeepCookies(const QStringList &domains)
{
    QMutexLocker locker(&m_lock);
    m_keepCookies = domains;
}

QStringList SettingModel::keepLanguages() const
{
    QMutexLocker locker(&m_lock);
    return m_keepLanguages.value_or(QStringList());
}

void SettingModel::setKeepLanguages(const QStringList &codes)
{
    QMutexLocker locker(&m_lock);
    m_keepLanguages = codes;
}

bool SettingModel::onlyOne() const
{
    QMutexLocker locker(&m_lock);
    return m_onlyOne;
}

void SettingModel::setOnlyOne(bool only)
{
    QMutexLocker locker(&m_lock);
    m_onlyOne = only;
}

QString SettingModel::localString() const
{
    QMutexLocker locker(&m_lock);
    return m_localString.value_or(QString());
}

void SettingModel::setLocalString(const QString &code)
{
    QMutexLocker locker(&m_lock);
    m_localString = code;
}

void SettingModel::loadKeepCookie()
{
    // sortCookie() below takes the same lock again, which works only because m_lock is recursive.
    QMutexLocker locker(&m_lock);
    if (!m_deCookie) {
        const QVariant defaults = PlistCodec::fromFile(keepCookieResourcePath());
        if (defaults.typeId() != QMetaType::QVariantList)
            ConsoleLog::log(QStringLiteral("cannot read the default kept cookies %1").arg(keepCookieResourcePath()));
        // A failed read stores an empty list too, so the file is not read again and the failure is
        // logged once.
        m_deCookie = stringsOf(defaults);
    }
    if (!m_keepCookies) {
        QStringList kept = UserDefaults::standard().stringArrayForKey(QStringLiteral("Keep_Cookie"));
        // An empty saved list counts like a missing one. mid() simply gives fewer than ten when
        // the defaults are shorter.
        if (kept.isEmpty())
            kept = m_deCookie->mid(0, 10);
        m_keepCookies = kept;
    }
    sortCookie();
}

void SettingModel::sortCookie()
{
    QMutexLocker locker(&m_lock);
    if (!m_keepCookies)
        return;
    const QStringList defaults = m_deCookie.value_or(QStringList());
    // An entry goes first only when it is the user's own and the other is a default; two of the
    // same group compare equal. With "x.com" as a default, "x.com", "mine.org" becomes "mine.org",
    // "x.com".
    ItemSort::sort(
        *m_keepCookies, [&defaults](const QString &a, const QString &b) { return !defaults.contains(a) && defaults.contains(b); });
}

QStringList SettingModel::keepCookiesRecord() const
{
    return keepCookies();
}

// Takes no lock itself; localStr() and keepLanuage() call it with m_lock held. Only the first
// preferred language counts.
QString SettingModel::systemLanguageCode() const
{
    const QStringList preferred = m_preferredLanguages ? m_preferredLanguages() : QStringList();
    return preferred.isEmpty() ? QString() : CommonFunction::switchLanguage(preferred.first());
}

QString SettingModel::localStr()
{
    QMutexLocker locker(&m_lock);
    // An empty answer is stored as well, so the system is asked just once.
    if (!m_localString)
        m_localString = systemLanguageCode();
    return *m_localString;
}

QStringList SettingModel::keepLanuage()
{
    QMutexLocker locker(&m_lock);
    if (m_keepLanguages)
        return *m_keepLanguages;
    ConsoleLog::log(QStringLiteral("keepLanuage"));
    UserDefaults &defaults = UserDefaults::standard();
    // Tells a missing key from a saved empty list: only the missing key brings in the keyboard
    // languages below.
    const bool firstUse = !defaults.contains(QStringLiteral("Keep_Language"));
    QStringList kept = firstUse ? QStringList() : defaults.stringArrayForKey(QStringLiteral("Keep_Language"));
    if (!kept.contains(QLatin1String("en")))
        kept.append(QStringLiteral("en"));
    const QString system = systemLanguageCode();
    // Checked after "en" went in, so a system in English never sets m_onlyOne. A saved "de" with
    // the system language "fr" gives "de", "en", "fr" and sets the flag.
    if (!system.isEmpty() && !kept.contains(system)) {
        m_onlyOne = true;
        kept.append(system);
    }
    // Comes after the system language on purpose: added earlier, a keyboard language equal to it
    // would make the check above find it already kept, and m_onlyOne would stay false.
    if (firstUse && m_inputLanguages) {
        for (const QString &language : m_inputLanguages()) {
            const QString code = CommonFunction::switchLanguage(language);
            if (!code.isEmpty() && !kept.contains(code))
                kept.append(code);
        }
    }
    m_keepLanguages = kept;
    return kept;
}

// From here on keepLanuage() returns exactly these codes; "en" and the system language are not
// added to them.
void SettingModel::addKeepLanuage(const QStringList &codes)
{
    setKeepLanguages(codes);
}

// Affects only what is still to be worked out: a language code or kept list already stored does
// not change.
void SettingModel::setPreferredLanguagesSource(std::function<QStringList()> source)
{
    QMutexLocker locker(&m_lock);
    m_preferredLanguages = std::move(source);
}

void SettingModel::setInputLanguagesSource(std::function<QStringList()> source)
{
    QMutexLocker locker(&m_lock);
    m_inputLanguages = std::move(source);
}
