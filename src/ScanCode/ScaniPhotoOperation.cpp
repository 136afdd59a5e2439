/*
 * Reports an empty list for category 4 unless cancelled, and logs the end either way.
 */
#include "ScanCode/ScaniPhotoOperation.h"

#include "platform/ConsoleLog.h"

ScaniPhotoOperation::ScaniPhotoOperation(const QString &libraryPath)
    : ScanOperation(4)
    , m_libraryPath(libraryPath)
{ }

void ScaniPhotoOperation::main()
{
    if (!isCancelled())
        report({});
    ConsoleLog::log(QStringLiteral("scaniPhoto end"));
}
