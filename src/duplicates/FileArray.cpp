/*
 * Keeps the copies of one group and decides which of them are checked for removal. A selection
 * rule sets the checks, either from a list of derived copies or from the copies' dates, and the
 * counts, status and sort order of the group are computed from its copies on each call. The date
 * reader is shared by all groups and guarded by a lock.
 */
#include "duplicates/FileArray.h"

#include <QMutex>
#include <algorithm>

#include "platform/FileTimes.h"
#include "public/DerivedCopyRule.h"
#include "public/SettingModel.h"
#include "public/StringAddition.h"

namespace {

QMutex &readerLock()
{
    static QMutex lock;
    return lock;
}

// Access only with readerLock() held; an empty function means that the system's birth time is
// used.
std::function<QDateTime(const QString &)> &birthTimeReader()
{
    static std::function<QDateTime(const QString &)> reader;
    return reader;
}

QString firstName(const FileArray &group)
{
    const DupFileInfoPtr first = group.objectAtIndex(0);
    return first ? StringAddition::lastPathComponent(first->path()) : QString();
}

} // namespace

FileArrayPtr FileArray::create()
{
    return std::make_shared<FileArray>();
}

// shared_from_this() needs a group already owned by a shared pointer, which create() provides; on
// a group made on the stack it throws.
void FileArray::addObject(const DupFileInfoPtr &copy)
{
    m_array.append(copy);
    copy->setArray(shared_from_this());
}

// Matches by pointer: another object with the same path stays in the group.
void FileArray::removeObject(const DupFileInfoPtr &copy)
{
    m_array.removeAll(copy);
}

void FileArray::removeObjectsInArray(const DupFileInfoList &copies)
{
    m_array.removeIf([&copies](const DupFileInfoPtr &copy) { return copies.contains(copy); });
}

int FileArray::checkCount() const
{
    return static_cast<int>(std::count_if(m_array.cbegin(), m_array.cend(), [](const DupFileInfoPtr &c) { return c->isCheck(); }));
}

// Gives 0 for none checked, 1 for some and 2 for all. An empty group gives 0, because the zero
// count is tested first.
int FileArray::checkStatus() const
{
    const int checked = checkCount();
    if (checked == 0)
        return 0;
    return checked == m_array.size() ? 2 : 1;
}

// Adds up all copies but the last, the space freed if one stays: three copies of 10 bytes give 20.
// One copy or none gives 0.
qint64 FileArray::noCheckSize() const
{
    qint64 total = 0;
    for (qsizetype i = 0; i + 1 < m_array.size(); ++i)
        total += m_array.at(i)->fileSize();
    return total;
}

void FileArray::setSelectWithType(qint64 rule)
{
    // Smart leaves before the checks are cleared below, since setSmartChecks writes every check
    // itself.
    if (rule == Smart) {
        QStringList paths;
        for (const DupFileInfoPtr &copy : std::as_const(m_array))
            paths << copy->path();
        setSmartChecks(DerivedCopyRule::derivedCopies(paths));
        return;
    }
    m_selectType = rule;
    for (const DupFileInfoPtr &copy : std::as_const(m_array))
        copy->setIsCheck(false);
    switch (rule) {
    case Oldest:
        selectByDate(true);
        break;
    case Newest:
        selectByDate(false);
        break;
    default:
        return;
    }
    // A rule only ever picks copies to let go: one copy always stays.
    if (!m_array.isEmpty() && checkStatus() == 2)
        m_array.first()->setIsCheck(false);
}

void FileArray::setSmartChecks(const QList<bool> &derived)
{
    m_selectType = Smart;
    // value(i) is false past the end, so a list shorter than the group leaves the remaining copies
    // unchecked.
    for (qsizetype i = 0; i < m_array.size(); ++i)
        m_array.at(i)->setIsCheck(derived.value(i));
    // A rule only ever picks copies to let go: one copy always stays.
    if (!m_array.isEmpty() && checkStatus() == 2)
        m_array.first()->setIsCheck(false);
}

// Checks the copies that bear the extreme date, not all but one: with checkLatest, dates of 1, 3
// and 5 May check only the copy of 5 May, and two copies of 5 May would both be checked.
void FileArray::selectByDate(bool checkLatest)
{
    // A copy whose date cannot be read (gone since the scan) is neither
    // judged nor checked.
    QList<QDateTime> dates;
    QDateTime extreme;
    for (const DupFileInfoPtr &copy : std::as_const(m_array)) {
        const QDateTime date = creationDate(copy->path());
        dates << date;
        if (date.isValid() && (!extreme.isValid() || (checkLatest ? date > extreme : date < extreme)))
            extreme = date;
    }
    if (!extreme.isValid())
        return;
    // With one date throughout, every copy would be the extreme one, so none is picked.
    const bool allShare = std::all_of(dates.cbegin(), dates.cend(), [&extreme](const QDateTime &d) { return d == extreme; });
    if (allShare)
        return;
    for (qsizetype i = 0; i < m_array.size(); ++i) {
        if (dates.at(i).isValid() && dates.at(i) == extreme)
            m_array.at(i)->setIsCheck(true);
    }
}

int FileArray::comparePath(const QString &path1, const QString &path2)
{
    return DerivedCopyRule::comparePath(path1, path2);
}

bool FileArray::arrayContain(const QStringList &array1, const QStringList &array2)
{
    return DerivedCopyRule::arrayContain(array1, array2);
}

int FileArray::compareWithSort(const FileArray &other) const
{
    const DataSource source = SettingModel::shareSettingModel().currentSource();
    const bool reversed = source.asc() != 0;
    // Negative puts this group first. Sizes 30 against 10 with largestFirst give -1, and 1 when
    // reversed; equal values give 0 either way.
    const auto order = [reversed](auto mine, auto theirs, bool largestFirst) {
        if (mine == theirs)
            return 0;
        const bool mineFirst = largestFirst ? mine > theirs : mine < theirs;
        return (mineFirst != reversed) ? -1 : 1;
    };
    switch (source.type()) {
    case DataSource::Size:
        return order(noCheckSize(), other.noCheckSize(), true);
    case DataSource::Selection:
        return order(checkCount(), other.checkCount(), true);
    case DataSource::Name: {
        const int c = firstName(*this).compare(firstName(other));
        // The names are already compared, so c takes the place of a value and is ordered against
        // 0: a negative c means this group's name comes first.
        return order(c, 0, false);
    }
    default:
        return 0;
    }
}

QDateTime FileArray::creationDate(const QString &path)
{
    std::function<QDateTime(const QString &)> reader;
    {
        // Copies the reader and lets go of the lock before calling it, so a slow reader blocks
        // nobody and one that calls setBirthTimeReader cannot deadlock.
        QMutexLocker locker(&readerLock());
        reader = birthTimeReader();
    }
    // Read first because it decides whether the path has a date at all; it also stands in when no
    // birth time is known.
    const QDateTime modified = FileTimes::modified(path);
    if (!modified.isValid())
        return {};
    const QDateTime birth = reader ? reader(path) : FileTimes::birth(path);
    return birth.isValid() ? birth : modified;
}

void FileArray::setBirthTimeReader(std::function<QDateTime(const QString &)> reader)
{
    QMutexLocker locker(&readerLock());
    birthTimeReader() = std::move(reader);
}
