#include "support/HelperFolder.h"

#include <QFile>

#include "platform/AppPaths.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

QByteArray HelperFolder::sleeper()
{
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
}

QString HelperFolder::add(const QString &name, const QByteArray &body) const
{
    const QString file = m_path + QLatin1Char('/') + name;
    TestFiles::write(file, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return file;
}
