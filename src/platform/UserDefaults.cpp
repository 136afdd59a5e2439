/*
 * Values live in a QSettings object that loads and saves its file through the two callbacks below.
 * The typed getters go through value() and then convert or check the type; the string, array,
 * dictionary and data getters give an empty result for any other type. One mutex guards the
 * QSettings object, which synchronize() may replace, and it is not recursive: a method holding it
 * must not call another that locks it.
 */
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/PlistCodec.h"

namespace {

bool readPlist(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray bytes = device.readAll();
    // An empty file loads as no keys at all, while content whose root is not a dictionary fails
    // the load.
    if (bytes.isEmpty())
        return true;
    const QVariant root = PlistCodec::fromData(bytes);
    if (root.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap values = root.toMap();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        map.insert(it.key(), it.value());
    return true;
}

bool writePlist(QIODevice &device, const QSettings::SettingsMap &map)
{
    QVariantMap values;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        values.insert(it.key(), it.value());
    const QByteArray bytes = PlistCodec::toXml(values);
    // No output or a short write counts as a failure, which synchronize() then sees in the
    // QSettings status.
    return !bytes.isEmpty() && device.write(bytes) == bytes.size();
}

} // namespace

QSettings::Format UserDefaults::plistFormat()
{
    // Each registerFormat call takes another of the few custom formats Qt offers, so it runs once,
    // on first use.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("plist"), readPlist, writePlist, Qt::CaseSensitive);
    return format;
}

QString UserDefaults::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Moravel/com.moravel.Moravel.plist");
}

UserDefaults &UserDefaults::standard()
{
    static UserDefaults defaults(standardFilePath());
    return defaults;
}

UserDefaults::UserDefaults(const QString &filePath)
{
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    m_settings = std::make_unique<QSettings>(filePath, plistFormat());
    m_settings->setFallbacksEnabled(false);
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker locker(&m_lock);
    return m_settings->contains(key);
}

QVariant UserDefaults::value(const QString &key) const
{
    QMutexLocker locker(&m_lock);
    return m_settings->value(key);
}

bool UserDefaults::boolForKey(const QString &key) const
{
    // Text is compared here because QVariant takes any string but "", "0" and "false" as true:
    // "NO" would read as true, yet gives false here.
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(QStringLiteral("YES"), Qt::CaseInsensitive) == 0 || v.toString() == QStringLiteral("1")
            || v.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    return v.toBool();
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    // Converts rather than checks: the string "42" gives 42, an absent key 0.
    return value(key).toLongLong();
}

double UserDefaults::doubleForKey(const QString &key) const
{
    return value(key).toDouble();
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

QVariantList UserDefaults::arrayForKey(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

QStringList UserDefaults::stringArrayForKey(const QString &key) const
{
    QStringList out;
    for (const QVariant &item : arrayForKey(key)) {
        // Other items are dropped, so "a", 5, "b" gives "a", "b" and positions can differ from the
        // stored array.
        if (item.typeId() == QMetaType::QString)
            out << item.toString();
    }
    return out;
}

QVariantMap UserDefaults::dictionaryForKey(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QByteArray UserDefaults::dataForKey(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    QMutexLocker locker(&m_lock);
    // An invalid value removes the key, so contains() turns false.
    if (!value.isValid())
        m_settings->remove(key);
    else if (value.typeId() == QMetaType::QStringList)
        m_settings->setValue(key, QVariant(value.toList()));
    else
        m_settings->setValue(key, value);
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    QMutexLocker locker(&m_lock);
    m_settings->remove(key);
}

QStringList UserDefaults::allKeys() const
{
    QMutexLocker locker(&m_lock);
    return m_settings->allKeys();
}

bool UserDefaults::synchronize()
{
    QMutexLocker locker(&m_lock);
    // QSettings keeps its first error for good, which would fail every later
    // sync too: after a failure a fresh one takes the same values and tries once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_settings->sync();
        if (m_settings->status() == QSettings::NoError)
            return true;
        QVariantMap values;
        for (const QString &key : m_settings->allKeys())
            values.insert(key, m_settings->value(key));
        const QString path = m_settings->fileName();
        m_settings = std::make_unique<QSettings>(path, plistFormat());
        m_settings->setFallbacksEnabled(false);
        // The fresh object starts from what the file holds; without this, keys removed since the
        // last good sync would come back.
        m_settings->clear();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            m_settings->setValue(it.key(), it.value());
    }
    // The second failure has also rebuilt the object, so the values stay readable and a later call
    // can try again.
    return false;
}

void UserDefaults::clear()
{
    QMutexLocker locker(&m_lock);
    m_settings->clear();
    m_settings->sync();
}

QString UserDefaults::filePath() const
{
    // Locked even for the name, as synchronize() may be replacing the object.
    QMutexLocker locker(&m_lock);
    return m_settings->fileName();
}
