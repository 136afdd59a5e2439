/*
 * Turns a group name and a browser number into the names under which the engine keeps that
 * browser's data.
 */
#include "browser/ui/BrowserBaseViewController.h"

BrowserBaseViewController::BrowserBaseViewController(QWidget *parent)
    : QWidget(parent)
{ }

QStringList BrowserBaseViewController::allBrowserKeys(const QString &group)
{
    if (group == QLatin1String("Topsite"))
        return {QStringLiteral("Safari Topsite"), QStringLiteral("Chrom Topsite")};
    if (group == QLatin1String("Cookie") || group == QLatin1String("History") || group == QLatin1String("Cache")
        || group == QLatin1String("Session"))
        return {QStringLiteral("Safari ") + group, QStringLiteral("Chrom ") + group, QStringLiteral("Firefox ") + group};
    return {};
}

QString BrowserBaseViewController::key(const QString &group, int browser)
{
    // Guards the index into the three names below.
    if (browser < 0 || browser > 2)
        return QString();
    static const char *const browsers[] = {"Safari", "Chrom", "Firefox"};
    const QString name = QString::fromLatin1(browsers[browser]);
    // Handled before the lookup, which returns nothing for this group.
    if (group == QLatin1String("Malicious Cookie"))
        return QStringLiteral("Malicious ") + name + QStringLiteral(" Cookie");
    if (group == QLatin1String("Topsite") && browser == 2)
        return QString();
    // Serves only as a test that the group is known: "History" with browser 1 gives "Chrom
    // History", an unknown group an empty string.
    const QStringList keys = allBrowserKeys(group);
    return keys.isEmpty() ? QString() : name + QLatin1Char(' ') + group;
}
