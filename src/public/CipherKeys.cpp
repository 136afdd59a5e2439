/*
 * Reads a key and an iv from an INI file, from the group "pair1" or "pair2" by number. Another
 * number, a missing file or a missing entry leaves strings empty, and isValid is then false.
 */
#include "public/CipherKeys.h"

#include <QFile>
#include <QSettings>

QString CipherKeys::defaultConfigPath()
{
    return QStringLiteral(":/cipher/keys.conf");
}

CipherKeys::Pair CipherKeys::pair(int number)
{
    return pairFromFile(defaultConfigPath(), number);
}

CipherKeys::Pair CipherKeys::pairFromFile(const QString &configPath, int number)
{
    if ((number != 1 && number != 2) || !QFile::exists(configPath))
        return {};
    const QSettings settings(configPath, QSettings::IniFormat);
    const QString group = QStringLiteral("pair%1/").arg(number);
    return {settings.value(group + QStringLiteral("key")).toString(), settings.value(group + QStringLiteral("iv")).toString()};
}
