/*
 * Points AppPaths at a temporary folder of shell scripts and, on request, ProcessList at a made-up
 * process folder inside it. The destructor puts both back. Call isolateProcesses() before
 * pretendRunning(), so that the list reads the folder the entry is written to.
 */
#include "support/HelperFolder.h"

#include <QDir>
#include <QFile>

#include "platform/AppPaths.h"
#include "platform/ProcessList.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

QByteArray HelperFolder::sleeper()
{
    // The sleep runs in the background because a shell runs a trap only after its foreground
    // command ends, whereas wait is interrupted at once.
    return "trap 'kill $child 2>/dev/null; exit 0' TERM\nsleep 30 &\nchild=$!\nwait $child";
}

HelperFolder::HelperFolder()
    : m_folder(TestEnvironment::root() + QStringLiteral("/helpers-XXXXXX"))
    , m_path(m_folder.path())
{
    AppPaths::setHelperDirectoryOverride(m_path);
}

HelperFolder::~HelperFolder()
{
    AppPaths::setHelperDirectoryOverride(QString());
    if (m_isolated)
        ProcessList::setProcRoot(QString());
}

void HelperFolder::isolateProcesses()
{
    QDir().mkpath(m_path + QStringLiteral("/proc"));
    ProcessList::setProcRoot(m_path + QStringLiteral("/proc"));
    m_isolated = true;
}

void HelperFolder::pretendRunning(const QString &name) const
{
    TestFiles::write(m_path + QStringLiteral("/proc/4242/comm"), name.toUtf8() + "\n");
}

QString HelperFolder::add(const QString &name, const QByteArray &body) const
{
    const QString file = m_path + QLatin1Char('/') + name;
    TestFiles::write(file, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return file;
}
