#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "duplicates/DupFileInfo.h"

class FileArray;
using FileArrayPtr = std::shared_ptr<FileArray>;
using FileArrayList = QList<FileArrayPtr>;

// One duplicate group: copies of identical content in a fixed order (index 0
// is the first copy the scan met), the kind of the content and the select-by
// rule last applied. The group owns its copies.
//
// Threads: no lock; see DupFileInfo. setSelectWithType and compareWithSort
// run on the main thread.
class FileArray : public std::enable_shared_from_this<FileArray>
{
public:
    enum Kind : int { Picture = 0, Document = 1, Archive = 2, Movie = 3, Music = 4, Folder = 5, Application = 6, Other = 7 };
    enum Rule : qint64 { ByHand = -1, None = 0, Smart = 1, Oldest = 2, Newest = 3 };

    static FileArrayPtr create();

    qsizetype count() const { return m_array.size(); }
    DupFileInfoPtr objectAtIndex(qsizetype index) const { return m_array.value(index); }
    // -1 when the copy is not in the group.
    qsizetype indexOfObject(const DupFileInfoPtr &copy) const { return m_array.indexOf(copy); }
    // Appends the copy and makes this group its group.
    void addObject(const DupFileInfoPtr &copy);
    void removeObject(const DupFileInfoPtr &copy);
    void removeObjectsInArray(const DupFileInfoList &copies);
    const DupFileInfoList &array() const { return m_array; }

    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    qint64 selectType() const { return m_selectType; }
    void setSelectType(qint64 type) { m_selectType = type; }

    int checkCount() const;
    // 0 nothing checked (also for an empty group), 2 every copy, 1 otherwise.
    int checkStatus() const;
    // The space freed by keeping one copy: every copy but the last.
    qint64 noCheckSize() const;

    // Applies a select-by rule. None, Smart, Oldest and Newest never leave
    // every copy checked: when a rule would, the lowest index stays unchecked.
    void setSelectWithType(qint64 rule);
    // The Smart rule with its checks found elsewhere (off the main thread),
    // one per copy in order.
    void setSmartChecks(const QList<bool> &derived);

    // The Smart rule's verdict on two paths: 1 the first looks like the
    // derived copy, 2 the second does, 0 neither.
    static int comparePath(const QString &path1, const QString &path2);
    // Every string of the first list is a substring of some string of the second.
    static bool arrayContain(const QStringList &array1, const QStringList &array2);

    // -1, 0 or 1 by the current sort choice of the shared settings model:
    // size (noCheckSize) and selection (checkCount) largest first, names
    // (of the first copies) ascending; direction 1 reverses all three.
    int compareWithSort(const FileArray &other) const;

    // When a copy was made: its birth time, or its modification time where
    // the file system keeps none; invalid when neither can be read.
    static QDateTime creationDate(const QString &path);
    // Tests stand in for the file system's birth times; an empty function
    // restores the real one.
    static void setBirthTimeReader(std::function<QDateTime(const QString &)> reader);

private:
    void selectByDate(bool checkLatest);

    DupFileInfoList m_array;
    int m_kind = Picture;
    qint64 m_selectType = None;
};
