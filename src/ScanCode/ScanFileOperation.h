#pragma once

#include <QList>
#include <QStringList>

#include "ScanCode/ScanInputObject.h"
#include "ScanCode/ScanOperation.h"

// The file task of a junk category (user caches, logs, Trash, software
// updates, device photo caches): one item per top-level entry of each root,
// folders summed, the result sorted larger first. Category 0 also takes the
// caches inside the home folder's application containers.
class ScanFileOperation : public ScanOperation
{
public:
    ScanFileOperation(const QList<ScanInputObject> &inputObjs, int module);

    QList<ScanInputObject> inputObjs() const { return m_inputObjs; }

    void main() override;
    void scanFiles();
    // The sum this task gives a folder; a clean measures what stayed with it.
    static qint64 folderSum(const QString &folder);

protected:
    // Walks the roots into the list; false when the task must end without
    // reporting (cancelled at a root that is a file).
    bool scanRoots(ScaneOuputObjectList &list, const QSet<QString> &ignore);
    // An entry of a root, waiting for its folder's sum.
    struct Found
    {
        QString path;
        QString name;
        bool isDir = false;
        qint64 size = 0;
        bool isCheck = false;
    };
    // The sizes of folder entries, in the same order.
    virtual QList<qint64> folderSizes(const QStringList &paths);
    // One item per entry, in order, folders with their sums; none of the
    // folders when a Stop came during the sums.
    void addFound(ScaneOuputObjectList &list, const QList<Found> &found);
    void addScanObj(ScaneOuputObjectList &list, const QString &path, const QString &name, qint64 fileSize, bool isCheck);
    static void sortItems(ScaneOuputObjectList &list);

private:
    void addContainerCaches(ScaneOuputObjectList &list, const QSet<QString> &ignore);

    const QList<ScanInputObject> m_inputObjs;
};
