/*
 * Turns byte counts, page counts and dates into text, answers questions about paths, and hands
 * notifications, process names and the login helper to platform classes. Size and memory texts
 * first pick a unit through one shared function, so a number and a unit fetched by separate calls
 * agree for the same input. The sub-path tests and the folder reduction clean both paths and then
 * compare whole components. Between calls the code here keeps only constant patterns and an
 * extension list, so no method needs another to run first.
 */
#include "public/CommonFunction.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include "platform/AliasFile.h"
#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/FileTimes.h"
#include "platform/JunkFolderWalk.h"
#include "platform/LoginItemSwitch.h"
#include "platform/ProcessList.h"
#include "platform/SystemVersion.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotifier.h"
#include "platform/UtiTypes.h"
#include "public/FileManagerAddation.h"
#include "public/LanguageSetting.h"
#include "public/QaWebUtility.h"
#include "public/StringAddition.h"

namespace {

enum class SizeUnit { None, Bytes, KB, MB, GB };

// The limits are exclusive, so an exact power stays in the smaller unit: 1000 becomes "1000 B" and
// 1000000 becomes "1000.0 KB", while 1000001 becomes "1.0 MB". Zero and negative counts fall
// through to None.
SizeUnit sizeUnitOf(qint64 n)
{
    if (n > 1000000000LL)
        return SizeUnit::GB;
    if (n > 1000000LL)
        return SizeUnit::MB;
    if (n > 1000LL)
        return SizeUnit::KB;
    if (n >= 1)
        return SizeUnit::Bytes;
    return SizeUnit::None;
}

// The quotient in single precision, widened for formatting.
double floatQuotient(qint64 n, float divisor)
{
    // The count is rounded to a float before the division, so 16777217 is divided as 16777216.
    // Dividing in double could change the last digit of some texts.
    return static_cast<double>(static_cast<float>(n) / divisor);
}

// One size text: the number part, then the gap and the unit for the range.
QString sizeText(qint64 n, const char *gbGap, const char *mbGap, const char *kbGap, const char *bGap, bool withUnit)
{
    const auto join = [withUnit](const QString &number, const char *gap, const char *unit) {
        return withUnit ? number + QLatin1String(gap) + QLatin1String(unit) : number;
    };
    switch (sizeUnitOf(n)) {
    case SizeUnit::GB:
        return join(QString::asprintf("%.2f", floatQuotient(n, 1000000000.0f)), gbGap, "GB");
    case SizeUnit::MB:
        return join(QString::asprintf("%.1f", floatQuotient(n, 1000000.0f)), mbGap, "MB");
    case SizeUnit::KB:
        return join(QString::asprintf("%.1f", floatQuotient(n, 1000.0f)), kbGap, "KB");
    case SizeUnit::Bytes:
        return join(QString::asprintf("%lld", static_cast<long long>(n)), bGap, "B");
    case SizeUnit::None:
        break;
    }
    // The zero text has one fixed space, whatever gap the caller passed for KB.
    return withUnit ? QStringLiteral("0.0 KB") : QStringLiteral("0.0");
}

enum class MemoryUnit { KB, MB, GB };

// The limits are binary: 256 pages of 4096 bytes make 1 MiB and 262144 make 1 GiB. Exactly 256
// pages is still KB and prints as "1024.0 KB".
MemoryUnit memoryUnitOf(double pages)
{
    if (pages > 262144.0)
        return MemoryUnit::GB;
    if (pages > 256.0)
        return MemoryUnit::MB;
    return MemoryUnit::KB;
}

// Paths compared by whole components: "/a/b/" is "/a/b", and "/a/b/../c" is "/a/c".
QString normalizedPath(const QString &path)
{
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

// Whether p lies strictly below folder f.
bool strictlyInside(const QString &p, const QString &f)
{
    // With equal paths ruled out, a p that starts with f is longer than f, which keeps the index
    // below in range. The slash tested there keeps "/ab" out of "/a".
    if (p.isEmpty() || f.isEmpty() || p == f)
        return false;
    // The root already ends in its slash, so looking for another one after the prefix would reject
    // "/a".
    if (f == QLatin1String("/"))
        return p.startsWith(QLatin1Char('/'));
    return p.startsWith(f) && p.at(f.size()) == QLatin1Char('/');
}

bool containsPath(const QString &path, const QString &folder, bool countSelf)
{
    const QString f = normalizedPath(folder);
    // The root is answered before path is looked at, so even an empty path counts as inside it. An
    // empty folder contains nothing.
    if (f == QLatin1String("/"))
        return true;
    const QString p = normalizedPath(path);
    if (countSelf && !p.isEmpty() && p == f)
        return true;
    return strictlyInside(p, f);
}

// The locale's long formats without weekday, full month names and time zone.
QString mediumDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The first branch takes a leading weekday with the separators after it, the second a trailing
    // one with those before it: "dddd, MMMM d, yyyy" ends as "MMM d, yyyy", and "d MMMM yyyy,
    // dddd" as "d MMM yyyy".
    static const QRegularExpression weekday(QStringLiteral("(dddd[,\\s]*)|([,\\s]*dddd)"));
    format.remove(weekday);
    format.replace(QLatin1String("MMMM"), QLatin1String("MMM"));
    return format.trimmed();
}

QString mediumTimeFormat(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Matches a run of "t" standing as its own word, with optional brackets and the space before
    // it, so "h:mm:ss AP t" becomes "h:mm:ss AP".
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?\\bt+\\b\\)?"));
    format.remove(zone);
    return format.trimmed();
}

} // namespace

QString CommonFunction::getSizeString(qint64 n)
{
    return sizeText(n, " ", " ", " ", " ", true);
}

QString CommonFunction::getSizeString2(qint64 n)
{
    return sizeText(n, "   ", "   ", "   ", "    ", true);
}

QString CommonFunction::getSizeString4(qint64 n)
{
    return sizeText(n, "", "", "", "", false);
}

// None shares "KB" with the kilobyte range because getSizeString4 gives "0.0" there, and the two
// labels together must read "0.0 KB".
QString CommonFunction::getSizeString5(qint64 n)
{
    switch (sizeUnitOf(n)) {
    case SizeUnit::GB:
        return QStringLiteral("GB");
    case SizeUnit::MB:
        return QStringLiteral("MB");
    case SizeUnit::Bytes:
        return QStringLiteral("B");
    case SizeUnit::KB:
    case SizeUnit::None:
        break;
    }
    return QStringLiteral("KB");
}

// The unit changes at binary limits but the quotient is decimal, so 524288 pages give "2.10 GB"
// here and "2.00" from getMemorySizeString4, which divides by 262144. The two families are not
// interchangeable for one figure.
QString CommonFunction::getMemorySizeString(double pages)
{
    switch (memoryUnitOf(pages)) {
    case MemoryUnit::GB:
        return QString::asprintf("%.2f GB", pages / 250000.0);
    case MemoryUnit::MB:
        return QString::asprintf("%.1f MB", pages / 250.0);
    case MemoryUnit::KB:
        break;
    }
    return QString::asprintf("%.1f KB", pages * 4.0);
}

// Number and unit are joined without a space, as in "2.00GB".
QString CommonFunction::getMemorySizeString7(double pages)
{
    return getMemorySizeString4(pages) + getMemorySizeString8(pages);
}

QString CommonFunction::getMemorySizeString4(double pages)
{
    switch (memoryUnitOf(pages)) {
    case MemoryUnit::GB:
        return QString::asprintf("%.2f", pages / 262144.0);
    case MemoryUnit::MB:
        return QString::asprintf("%.1f", pages / 256.0);
    case MemoryUnit::KB:
        break;
    }
    return QString::asprintf("%.1f", pages * 4.0);
}

QString CommonFunction::getMemorySizeString8(double pages)
{
    switch (memoryUnitOf(pages)) {
    case MemoryUnit::GB:
        return QStringLiteral("GB");
    case MemoryUnit::MB:
        return QStringLiteral("MB");
    case MemoryUnit::KB:
        break;
    }
    return QStringLiteral("KB");
}

QString CommonFunction::getMemorySizeString9(qint64 pages)
{
    const long x = static_cast<long>(pages);
    // Integer division drops the fraction, then adding 3 before dividing by 4 rounds up to a
    // multiple of 4. For 4194304 pages: 4194304 / 256000 is 16, (16 + 3) / 4 is 4, and the text is
    // "16 GB". The smallest gigabyte text is "4 GB".
    if (x > 262144L)
        return QString::asprintf("%ld GB", ((x / 256000L) + 3L) / 4L * 4L);
    if (x > 256L)
        return QString::asprintf("%ld MB", x / 250L);
    return QString::asprintf("%ld KB", x * 4L);
}

// Conversion to local time comes first, so the day can differ from the UTC one: 23:30 UTC on the
// 1st is the 2nd in a zone two hours ahead. An invalid date gives an empty string.
QString CommonFunction::dateStr(const QDateTime &date)
{
    return date.isValid() ? date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString CommonFunction::dateStr2(const QDateTime &date)
{
    return date.isValid() ? date.toLocalTime().toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QDateTime CommonFunction::date(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!shape.match(text).hasMatch())
        return {};
    // The pattern checks only the digits and dashes; this step rejects days that do not exist,
    // such as "2023-02-30".
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return {};
    // Where a clock change skips midnight, this is the first moment the day has.
    return day.startOfDay();
}

QString CommonFunction::dateToString(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QLocale locale;
    const QDateTime local = date.toLocalTime();
    return locale.toString(local.date(), mediumDateFormat(locale)) + QLatin1Char(' ')
        + locale.toString(local.time(), mediumTimeFormat(locale));
}

QDateTime CommonFunction::lastOpenDate(const QString &path)
{
    // Linux keeps no last-used date, and the access time moves with every
    // read (our own digests too), so it is never taken.
    const QDateTime modified = FileTimes::modified(path);
    return modified.isValid() ? modified : FileTimes::birth(path);
}

int CommonFunction::osVersion()
{
    return SystemVersion::minorVersion();
}

namespace {

bool versionAbove(int minor)
{
    int major = 0;
    int current = 0;
    SystemVersion::current(&major, &current);
    // Any major version above 10 passes whatever its minor number, so 11.0 counts as later than
    // 10.9.
    return major > 10 || current > minor;
}

} // namespace

bool CommonFunction::osVersionAfter10_7()
{
    return versionAbove(7);
}

bool CommonFunction::osVersionAfter10_8_2()
{
    return versionAbove(8);
}

bool CommonFunction::osVersionAfter10_9()
{
    return versionAbove(9);
}

QString CommonFunction::homePath()
{
    return FileManagerAddation::homePath();
}

QString CommonFunction::switchStandboxPath(const QString &path)
{
    const QString processHome = normalizedPath(QDir::homePath());
    const QString realHome = homePath();
    // Without the root check, a process home of "/" would turn the path "/" into the real home.
    if (processHome.isEmpty() || processHome == QLatin1String("/") || processHome == normalizedPath(realHome))
        return path;
    if (path == processHome)
        return realHome;
    // The slash test accepts only whole components. With a process home of "/tmp/h" and a real
    // home of "/home/u", "/tmp/h/a" becomes "/home/u/a" and "/tmp/hx" stays as it is. The given
    // path is not cleaned first.
    if (path.startsWith(processHome) && path.at(processHome.size()) == QLatin1Char('/'))
        return realHome + path.mid(processHome.size());
    return path;
}

qint64 CommonFunction::getDiskFileSize(qint64 n)
{
    return n == 0 ? 1000 : n;
}

qint64 CommonFunction::directorySize(const QString &folder)
{
    return JunkFolderWalk::packageSize(folder);
}

bool CommonFunction::isApp(const QString &path)
{
    return UtiTypes::isApplication(path);
}

bool CommonFunction::isReallyApp(const QString &path)
{
    return isApp(path);
}

bool CommonFunction::isImageFile(const QString &path)
{
    return UtiTypes::isImage(path);
}

bool CommonFunction::isPackage(const QString &path)
{
    // Application bundles are not in this list; isApp is the test for those.
    static const QStringList kinds{QStringLiteral("framework"), QStringLiteral("docktileplugin"), QStringLiteral("platform"),
        QStringLiteral("xpc"), QStringLiteral("theme")};
    return kinds.contains(StringAddition::pathExtension(path));
}

bool CommonFunction::isAlias(const QString &path)
{
    return AliasFile::isAliasFile(path);
}

QString CommonFunction::aliasPath(const QString &path)
{
    const QString target = AliasFile::resolve(path);
    return target.isEmpty() ? QString() : target;
}

bool CommonFunction::hiddenFile(const QString &name)
{
    // Expects a bare name: a full path starts with "/" and gives false. A lone "." is not hidden,
    // but ".." is.
    return name.size() > 1 && name.at(0) == QLatin1Char('.');
}

bool CommonFunction::isSubPath(const QString &path, const QString &folder)
{
    return containsPath(path, folder, true);
}

bool CommonFunction::isSubPath2(const QString &path, const QString &folder)
{
    return containsPath(path, folder, false);
}

// Works in either order of parent and child: for "/a/b", "/a", "/a/c", the second path evicts the
// first and the third is dropped, leaving "/a". Comparison uses cleaned paths, but the result
// holds the texts as given.
QStringList CommonFunction::removePathForDuplicate(const QStringList &paths)
{
    QStringList kept;
    for (const QString &candidate : paths) {
        const QString c = normalizedPath(candidate);
        bool redundant = false;
        QStringList marked;
        for (const QString &k : std::as_const(kept)) {
            const QString kn = normalizedPath(k);
            if (strictlyInside(c, kn))
                redundant = true;
            else if (strictlyInside(kn, c))
                marked << k;
        }
        // Removal waits until the loop over kept has ended, since changing the list there would
        // upset the iteration. A redundant candidate never evicts anything, because kept paths are
        // never inside one another.
        for (const QString &k : std::as_const(marked))
            kept.removeAll(k);
        if (!redundant)
            kept << candidate;
    }
    return kept;
}

bool CommonFunction::isJa()
{
    return LanguageSetting::localizedString(QStringLiteral("lag")) == QLatin1String("ja");
}

void CommonFunction::sendNotification(const QString &text)
{
    if (osVersionAfter10_8_2())
        UserNotifier::instance().deliver(LanguageSetting::localizedString(QStringLiteral("Scan Completed")), text);
}

void CommonFunction::sendNotification(const QString &text, const QString &type)
{
    if (osVersionAfter10_8_2())
        UserNotifier::instance().deliver(
            StringAddition::stringWithFormat(LanguageSetting::localizedString(QStringLiteral("Scan Completed")), {type}), text);
}

void CommonFunction::startAutoRelease(bool flag)
{
    // Only switching off consults the defaults; switching on always goes through.
    if (!flag) {
        const UserDefaults &defaults = UserDefaults::standard();
        if (defaults.boolForKey(QStringLiteral("Kestrune")) || defaults.boolForKey(QStringLiteral("Login")))
            return;
    }
    if (!LoginItemSwitch::setEnabled(LoginItemSwitch::QuilletIdentifier, flag))
        ConsoleLog::log(QStringLiteral("Could not switch the start-at-login helper %1").arg(flag ? "on" : "off"));
}

QStringList CommonFunction::getBSDProcessList()
{
    return ProcessList::names();
}

bool CommonFunction::hasMemoryCleaning()
{
    const QStringList names = getBSDProcessList();
    // Names must match in full and in case, and reflect the processes running at this call.
    return names.contains(QStringLiteral("Purgewell")) || names.contains(QStringLiteral("purgelite"));
}

QString CommonFunction::switchLanguage(const QString &code)
{
    // The underscore is looked for first and a hyphen only when there is none, so "zh-Hans_CN"
    // gives "zh-Hans".
    qsizetype cut = code.indexOf(QLatin1Char('_'));
    if (cut < 0)
        cut = code.indexOf(QLatin1Char('-'));
    return cut < 0 ? code : code.left(cut);
}

QString CommonFunction::uppercaseFirstChar(const QString &text)
{
    if (text.isEmpty())
        return text;
    // A character outside the basic plane takes two UTF-16 units, which must be uppercased
    // together. The result can be longer than the input, as "ß" becomes "SS".
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate() ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first);
}

QString CommonFunction::addMD5(const QStringList &strings)
{
    // The strings are joined with nothing between them, so their order matters but their
    // boundaries do not.
    QByteArray bytes;
    for (const QString &s : strings)
        bytes += s.toUtf8();
    return QaWebUtility::hashData(bytes, QaWebUtility::MD5);
}
