/*
 * Carries a scan task from start() to its result: start() runs main() under a stop scope tied to
 * the task's own cancel flag, and the task hands its list over through report(). Notifications go
 * through postOnMain(), which drops them for a menu task, while the result is reported either way.
 */
#include "ScanCode/ScanOperation.h"

#include "ScanCode/ScanOperationDelegate.h"
#include "platform/FileRemover.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

ScanOperation::ScanOperation(int module)
    : m_module(module)
{ }

void ScanOperation::start()
{
    // What the task reads (a launch agent's list) ends at its cancellation too.
    const FileRemover::StopScope stopScope(cancelFlag());
    if (!isCancelled())
        main();
}

QSet<QString> ScanOperation::readIgnoreList()
{
    const QStringList paths = UserDefaults::standard().stringArrayForKey(QStringLiteral("SystemIgnoreList"));
    return QSet<QString>(paths.begin(), paths.end());
}

void ScanOperation::postOnMain(const QString &name, const QVariant &object) const
{
    if (!m_isMenu)
        NotificationCenter::defaultCenter().postOnMain(name, object);
}

void ScanOperation::postSize(qint64 size) const
{
    postOnMain(QStringLiteral("system_scan_size_not"), QVariantMap{{QStringLiteral("module"), m_module}, {QStringLiteral("size"), size}});
}

void ScanOperation::report(const ScaneOuputObjectList &items)
{
    // Calls the delegate on the caller's thread; with none set the list is dropped.
    if (m_delegate)
        m_delegate->finishScan(items, m_module);
}
