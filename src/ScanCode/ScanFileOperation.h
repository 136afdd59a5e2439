#pragma once

#include <QList>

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

protected:
    // Walks the roots into the list; false when the task must end without
    // reporting (cancelled at a root that is a file).
    bool scanRoots(ScaneOuputObjectList &list, const QSet<QString> &ignore);
    // The size of a folder entry.
    virtual qint64 folderSize(const QString &path);
    void addScanObj(ScaneOuputObjectList &list, const QString &path, const QString &name, qint64 fileSize, bool isCheck);
    static void sortItems(ScaneOuputObjectList &list);

private:
    void addContainerCaches(ScaneOuputObjectList &list, const QSet<QString> &ignore);

    const QList<ScanInputObject> m_inputObjs;
};
