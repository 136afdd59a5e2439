/*
 * Keeps a result item's name, icon, children and check state, and gives the orders by which items
 * are sorted. The comparers return a negative number when this item goes first, and build on a few
 * helpers for sizes, text and dates. compareWithSort and compareWithVirSort choose an order by the
 * data source's type and turn it round when the direction is not ascending; called without a
 * source, they take the current one from the shared settings.
 */
#include "public/ScaneOuputObject.h"

#include <QDate>
#include <QMutexLocker>

#include "platform/FileTimes.h"
#include "public/DataSource.h"
#include "public/SettingModel.h"

namespace {

int sign(qint64 value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Compared rather than subtracted, so that sizes far apart cannot overflow.
int largerFirst(qint64 a, qint64 b)
{
    return a > b ? -1 : (a < b ? 1 : 0);
}

int compareText(const QString &a, const QString &b)
{
    return sign(QString::compare(a, b, Qt::CaseInsensitive));
}

// Text in another form gives an invalid date, which compareOlderFirst sorts last.
QDate dayOf(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

// Older first; an item without a readable date goes after every dated one,
// in both directions, so the order stays well defined.
template <typename T> int compareOlderFirst(const T &a, const T &b, bool aValid, bool bValid, bool reverse)
{
    if (!aValid || !bValid)
        return aValid == bValid ? 0 : (aValid ? -1 : 1);
    const int order = a < b ? -1 : (b < a ? 1 : 0);
    return reverse ? -order : order;
}

int compareDays(const QString &a, const QString &b, bool newerFirst)
{
    const QDate dayA = dayOf(a);
    const QDate dayB = dayOf(b);
    return compareOlderFirst(dayA, dayB, dayA.isValid(), dayB.isValid(), newerFirst);
}

// Where the file system does not record a creation time, the last change
// of the contents stands in for it.
QDateTime creationDate(const QString &path)
{
    return FileTimes::birthOrModified(path);
}

} // namespace

QString ScaneOuputObject::name() const
{
    // The flag decides, not the text, so a name set to empty still wins over the stored one.
    if (m_hasName)
        return m_name;
    return m_storedTexts ? m_storedTexts->textsOf(m_placeId).name : QStringLiteral("no title");
}

void ScaneOuputObject::setName(const QString &name)
{
    m_name = name;
    m_hasName = true;
}

// Made on first use by a caller that needs it; scanned() reads without creating it.
ScaneOuputObject::Rare &ScaneOuputObject::rare()
{
    if (!m_rare)
        m_rare = std::make_unique<Rare>();
    return *m_rare;
}

const ScannedIdentity &ScaneOuputObject::scanned() const
{
    // One shared empty value, so a reference can be returned without allocating anything for the
    // item.
    static const ScannedIdentity none;
    return m_rare ? m_rare->scanned : none;
}

const ScaneOuputObjectList &ScaneOuputObject::subObjects() const
{
    static const ScaneOuputObjectList none;
    return m_subObjects ? *m_subObjects : none;
}

void ScaneOuputObject::addSubObject(const ScaneOuputObjectPtr &child)
{
    if (!m_subObjects)
        m_subObjects = std::make_unique<ScaneOuputObjectList>();
    m_subObjects->append(child);
}

void ScaneOuputObject::setCheck(bool check)
{
    // Only an item without a child list stores the flag itself; otherwise the call goes down the
    // tree and this item's own m_isCheck stays as it was.
    if (!m_subObjects) {
        m_isCheck = check;
        return;
    }
    for (const ScaneOuputObjectPtr &child : *m_subObjects) {
        if (child)
            child->setCheck(check);
    }
}

QString ScaneOuputObject::icon() const
{
    // The copy is made under the lock, so setIcon on another thread cannot change the string
    // halfway through.
    QMutexLocker locker(&m_iconLock);
    return m_icon;
}

void ScaneOuputObject::setIcon(const QString &icon)
{
    QMutexLocker locker(&m_iconLock);
    m_icon = icon;
}

int ScaneOuputObject::checkedChildCount() const
{
    // Counts direct children only, leaving out null entries.
    int count = 0;
    for (const ScaneOuputObjectPtr &child : subObjects()) {
        if (child && child->isCheck())
            ++count;
    }
    return count;
}

int ScaneOuputObject::compareSelection(const ScaneOuputObject &other, qint64 asc) const
{
    // The answer that puts the checked item ahead when ascending and behind otherwise. Between two
    // parents the count decides: 3 checked children against 1 gives -1 ascending and 1 descending.
    const int first = asc == DataSource::Ascending ? -1 : 1;
    if (!hasSubObjects()) {
        if (m_isCheck == other.m_isCheck)
            return 0;
        return m_isCheck ? first : -first;
    }
    if (!other.hasSubObjects())
        return first;
    const int mine = checkedChildCount();
    const int theirs = other.checkedChildCount();
    if (mine == theirs)
        return 0;
    return mine > theirs ? first : -first;
}

int ScaneOuputObject::compareWithSort(const ScaneOuputObject &other) const
{
    return compareWithSort(other, SettingModel::shareSettingModel().currentSource());
}

int ScaneOuputObject::compareWithSort(const ScaneOuputObject &other, const DataSource &source) const
{
    // Ascending keeps the helpers' own order, which for sizes is largest first: 5 against 3 gives
    // -1, and 1 when reversed.
    const bool reverse = source.asc() != DataSource::Ascending;
    switch (source.type()) {
    case DataSource::Size: {
        const int order = largerFirst(m_fileSize, other.m_fileSize);
        return reverse ? -order : order;
    }
    case DataSource::Selection:
        return compareSelection(other, source.asc());
    case DataSource::Date:
        // The direction is passed in, not applied to the result: negating here would bring undated
        // items to the front.
        return compareDays(m_dateStr, other.m_dateStr, reverse);
    case DataSource::RiskyCookie: {
        // Looks at this item only, so it never answers 0.
        const int order = m_isBadCookie ? -1 : 1;
        return reverse ? -order : order;
    }
    default: {
        const int order = compareText(name(), other.name());
        return reverse ? -order : order;
    }
    }
}

int ScaneOuputObject::compare(const ScaneOuputObject &other) const
{
    return largerFirst(m_fileSize, other.m_fileSize);
}

int ScaneOuputObject::compareWithName(const ScaneOuputObject &other) const
{
    return compareText(name(), other.name());
}

int ScaneOuputObject::compareWithDate(const ScaneOuputObject &other) const
{
    // Newest first whatever the current sort direction.
    return compareDays(m_dateStr, other.m_dateStr, true);
}

int ScaneOuputObject::compareWithDate2(const ScaneOuputObject &other) const
{
    // Asks for both files' times at every comparison and keeps neither, so a long sort repeats the
    // look-ups.
    const QDateTime mine = creationDate(m_path);
    const QDateTime theirs = creationDate(other.m_path);
    return compareOlderFirst(mine, theirs, mine.isValid(), theirs.isValid(), true);
}

QString ScaneOuputObject::threatKindOfName(const QString &name)
{
    // The order of the tests matters: a name holding both "Malware" and "Expl" counts as Malware,
    // and one with neither as Virus.
    if (name.contains(QLatin1String("Malware"), Qt::CaseInsensitive))
        return QStringLiteral("Malware");
    if (name.contains(QLatin1String("Expl"), Qt::CaseInsensitive))
        return QStringLiteral("Spyware");
    return QStringLiteral("Virus");
}

int ScaneOuputObject::compareWithVirSort2(const ScaneOuputObject &other) const
{
    // Sorts by the kind's word, so Malware comes before Spyware and Spyware before Virus; two
    // names of one kind compare equal.
    return compareText(threatKindOfName(name()), threatKindOfName(other.name()));
}

int ScaneOuputObject::compareWithVirSort(const ScaneOuputObject &other) const
{
    return compareWithVirSort(other, SettingModel::shareSettingModel().currentSource());
}

int ScaneOuputObject::compareWithVirSort(const ScaneOuputObject &other, const DataSource &source) const
{
    const bool reverse = source.asc() != DataSource::Ascending;
    int order = 0;
    switch (source.type()) {
    // In this list the Size type orders by threat kind, and the file size plays no part.
    case DataSource::Size:
        order = compareWithVirSort2(other);
        break;
    case DataSource::Selection:
        return compareSelection(other, source.asc());
    case DataSource::Date:
        return compareDays(m_dateStr, other.m_dateStr, reverse);
    default:
        order = compareText(name(), other.name());
        break;
    }
    // Only the kind and name orders arrive here; selection and date have returned with the
    // direction already applied.
    return reverse ? -order : order;
}
