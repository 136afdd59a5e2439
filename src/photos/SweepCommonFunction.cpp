/*
 * Helpers that turn sizes, dates and time spans into display text, find free file names and sort
 * raw photo extensions into two groups. They are static and share no changing state, so no order
 * of calls is needed. Both size formats come from sizeText, and the time texts pass through
 * localized, which puts the number into the translated sentence.
 */
#include "photos/SweepCommonFunction.h"

#include <QLocale>
#include <QStringList>
#include <array>

#include "platform/AppPaths.h"
#include "platform/JunkFolderWalk.h"
#include "platform/OutsideFile.h"
#include "public/LanguageSetting.h"
#include "public/QaWebUtility.h"
#include "public/StringAddition.h"

const QString SweepCommonFunction::kSweepModeKey = QStringLiteral("SWEEP_MODE");
const QString SweepCommonFunction::kSweepTimeKey = QStringLiteral("SWEEP_TIME");
const QString SweepCommonFunction::kSimilarKey = QStringLiteral("SWEEP_SLIMIAR");
const QString SweepCommonFunction::kRemoveImmediateKey = QStringLiteral("REMOVE_IMMEDIATE5");
const QString SweepCommonFunction::kIgnoreListKey = QStringLiteral("SweeperIgnoreList");
const QString SweepCommonFunction::kExtensionKey = QStringLiteral("sweeperExtensionKey");

namespace {

// Units are decimal and start one byte above the round number: 1000000000 gives "1000.0" MB,
// 1000000001 gives "1.0" GB. Zero and negative sizes end as "0" KB.
QString sizeText(qint64 bytes, const char *separator)
{
    const QString sep = QString::fromLatin1(separator);
    const double value = double(bytes);
    if (bytes >= 1000000001)
        return QString::asprintf("%.1f", value / 1e9) + sep + QStringLiteral("GB");
    if (bytes >= 1000001)
        return QString::asprintf("%.1f", value / 1e6) + sep + QStringLiteral("MB");
    // Whole kilobytes from here up, one decimal below: 1001 bytes give "1", but 1000 give "1.0".
    if (bytes >= 1001)
        return QString::asprintf("%.0f", value / 1000) + sep + QStringLiteral("KB");
    if (bytes >= 1)
        return QString::asprintf("%.1f", value / 1000) + sep + QStringLiteral("KB");
    return QStringLiteral("0") + sep + QStringLiteral("KB");
}

QString localized(const char *english, qint64 number)
{
    // The lookup needs the English text with its placeholder still in it, so the number goes in
    // afterwards. A translation must keep "%ld", or the number is missing from the result.
    QString text = LanguageSetting::localizedString(QString::fromLatin1(english));
    return text.replace(QStringLiteral("%ld"), QString::number(number));
}

} // namespace

QString SweepCommonFunction::sizeToString(qint64 bytes)
{
    return sizeText(bytes, "  ");
}

QString SweepCommonFunction::sizeToString2(qint64 bytes)
{
    return sizeText(bytes, "");
}

QString SweepCommonFunction::dateToString(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QLocale locale;
    // The medium style: an abbreviated month, as "Dec 14, 2026" in English.
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // The weekday goes together with its separator: "dddd, MMMM d, yyyy" ends as "MMM d, yyyy".
    // The second removal serves locales that put no comma after it.
    format.remove(QStringLiteral("dddd, "));
    format.remove(QStringLiteral("dddd "));
    // Converted to local time before the day is taken, since a late UTC time can fall on the next
    // local day.
    return locale.toString(date.toLocalTime().date(), format);
}

// Expects colons in the date too, as in "2026:12:14 08:30:00". Text of another shape gives an
// invalid date, which dateToString turns into an empty text.
QDateTime SweepCommonFunction::stringToDate2(const QString &text)
{
    return QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
}

// Returns the name itself if it is free, else counts up: "a.jpg" becomes "a 1.jpg", then "a
// 2.jpg". Nothing is created, so the name is free only as of the check.
QString SweepCommonFunction::extendName(const QString &name, const QString &folder)
{
    const auto taken
        = [&folder](const QString &candidate) { return JunkFolderWalk::entryAt(folder + QLatin1Char('/') + candidate, nullptr); };
    if (!taken(name))
        return name;
    const QString extension = StringAddition::pathExtension(name);
    // The extra 1 takes off the dot, which is put back together with the extension below.
    const QString stem = extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
    for (qint64 n = 1;; ++n) {
        QString candidate = stem + QLatin1Char(' ') + QString::number(n);
        if (!extension.isEmpty())
            candidate += QLatin1Char('.') + extension;
        if (!taken(candidate))
            return candidate;
    }
}

QString SweepCommonFunction::lazyMD5File(const QString &path)
{
    return QaWebUtility::sampledMd5(OutsideFile::open(path));
}

bool SweepCommonFunction::isImageFile(const QString &path)
{
    Q_UNUSED(path);
    return true;
}

// Expects the extension without its dot, in either case: "cr2" matches, ".cr2" does not. NEF and
// DNG are answered by isRowFile2 only, so a caller that wants both groups asks both.
bool SweepCommonFunction::isRowFile(const QString &extension)
{
    static const QStringList raw = {QStringLiteral("CRW"), QStringLiteral("CR2"), QStringLiteral("KDC"), QStringLiteral("RW2"),
        QStringLiteral("X3F"), QStringLiteral("RAF"), QStringLiteral("ARW"), QStringLiteral("PEF"), QStringLiteral("NRW"),
        QStringLiteral("RWL"), QStringLiteral("SRF"), QStringLiteral("ORF")};
    return raw.contains(extension, Qt::CaseInsensitive);
}

bool SweepCommonFunction::isRowFile2(const QString &extension)
{
    return extension.compare(QLatin1String("NEF"), Qt::CaseInsensitive) == 0
        || extension.compare(QLatin1String("DNG"), Qt::CaseInsensitive) == 0;
}

qint64 SweepCommonFunction::sweepTime(qint64 index)
{
    // The last two positions are both six hours.
    static constexpr qint64 kSeconds[] = {0, 2, 5, 10, 30, 60, 120, 300, 600, 1800, 3600, 10800, 21600, 21600};
    // A position outside the table gives 0, the same as position 0, so callers cannot tell the two
    // apart.
    if (index < 0 || index >= qint64(std::size(kSeconds)))
        return 0;
    return kSeconds[index];
}

// Plural texts start at two units, and the division drops the remainder: 5400 seconds read as 1
// hour, 10800 as 3 hours, 90 as 1 minute.
QString SweepCommonFunction::secondToString(qint64 seconds)
{
    if (seconds >= 7200)
        return localized("%ld hours and less", seconds / 3600);
    if (seconds >= 3600)
        return localized("%ld hour and less", seconds / 3600);
    if (seconds >= 120)
        return localized("%ld minutes and less", seconds / 60);
    if (seconds >= 60)
        return localized("%ld minute and less", seconds / 60);
    if (seconds >= 2)
        return localized("%ld seconds and less", seconds);
    // Zero has its own text without "and less"; the last line is left with 1 and negative values.
    if (seconds == 0)
        return localized("%ld second", 0);
    return localized("%ld second and less", seconds);
}

QString SweepCommonFunction::documentPath()
{
    return AppPaths::documentsPath();
}
