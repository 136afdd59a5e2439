/*
 * Reads a dotted version from the user defaults and falls back to a built-in one. Both single-part
 * getters go through current(), which reads the setting anew at each call and leaves the checking
 * to parse().
 */
#include "platform/SystemVersion.h"

#include <QStringList>
#include <atomic>

#include "platform/ConsoleLog.h"
#include "platform/UserDefaults.h"

const QString SystemVersion::DefaultsKey = QStringLiteral("MoravelSystemVersion");
const QString SystemVersion::DefaultVersion = QStringLiteral("10.15");

bool SystemVersion::parse(const QString &text, int *major, int *minor)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.isEmpty() || parts.size() > 3)
        return false;
    // Parts not given stay 0: "11" yields 11 and 0.
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        bool ok = false;
        numbers[i] = part.toInt(&ok);
        // Digits only: no signs, blanks or empty parts.
        if (!ok || part.isEmpty() || part.size() > 4 || !std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c.isDigit(); }))
            return false;
    }
    // Written only once every part has passed, so "10.8.x" changes neither output.
    if (major)
        *major = numbers[0];
    if (minor)
        *minor = numbers[1];
    return true;
}

void SystemVersion::current(int *major, int *minor)
{
    const QVariant stored = UserDefaults::standard().value(DefaultsKey);
    // Only text counts: a version stored as a number is ignored too.
    if (stored.isValid() && stored.typeId() == QMetaType::QString && parse(stored.toString(), major, minor))
        return;
    if (stored.isValid()) {
        static std::atomic<bool> logged{false};
        // The exchange lets one caller through, so a bad setting is logged once per process, not
        // at each reading.
        if (!logged.exchange(true))
            ConsoleLog::log(
                QStringLiteral("Ignoring the setting %1 = \"%2\"; using %3").arg(DefaultsKey, stored.toString(), DefaultVersion));
    }
    parse(DefaultVersion, major, minor);
}

int SystemVersion::majorVersion()
{
    int major = 0;
    current(&major, nullptr);
    return major;
}

int SystemVersion::minorVersion()
{
    int minor = 0;
    current(nullptr, &minor);
    return minor;
}
