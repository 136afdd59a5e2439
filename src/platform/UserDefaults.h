#pragma once

#include <QMutex>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

// The user defaults: plain keys in one property-list file, read and written
// through QSettings with a libplist format. Keys are case sensitive; booleans,
// numbers, data, dates, arrays and dictionaries keep their types; an empty
// array differs from an absent key. Safe to use from any thread.
class UserDefaults
{
public:
    static UserDefaults &standard();
    // The file of the standard defaults, in Moravel's config folder.
    static QString standardFilePath();
    // The key of the tool-tip delay in milliseconds ("NSInitialToolTipDelay").
    static QString toolTipDelayKey() { return QStringLiteral("NSInitialToolTipDelay"); }

    explicit UserDefaults(const QString &filePath);

    bool contains(const QString &key) const;
    // An invalid QVariant when the key is absent.
    QVariant value(const QString &key) const;
    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    QVariantList arrayForKey(const QString &key) const;
    QStringList stringArrayForKey(const QString &key) const;
    QVariantMap dictionaryForKey(const QString &key) const;
    QByteArray dataForKey(const QString &key) const;

    void setValue(const QString &key, const QVariant &value);
    void setBool(const QString &key, bool value) { setValue(key, value); }
    void setInteger(const QString &key, qint64 value) { setValue(key, value); }
    void removeObjectForKey(const QString &key);
    QStringList allKeys() const;

    // Writes pending changes to disk now; false when the file cannot be written.
    bool synchronize();
    // Drops everything (tests start from empty defaults).
    void clear();
    QString filePath() const;

    static QSettings::Format plistFormat();

private:
    mutable QMutex m_lock;
    std::unique_ptr<QSettings> m_settings;
};
