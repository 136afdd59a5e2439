#pragma once

#include "ScanCode/ScanFileOperation.h"

// The mail task (category 3): the mail download folders like a file task,
// then the attachments anywhere under the home folder's Library/Mail.
class MailScanFileOperation : public ScanFileOperation
{
public:
    MailScanFileOperation(const QList<ScanInputObject> &inputObjs, int module);

    void main() override;
    // The files inside folders whose path contains "Attachments" below the
    // folder, depth-first, in walk order.
    ScaneOuputObjectList scanFileWithDeep(const QString &folder);
    // The sum this task gives a folder: links count by their own size.
    static qint64 folderSum(const QString &folder);

protected:
    QList<qint64> folderSizes(const QStringList &paths) override;
};
