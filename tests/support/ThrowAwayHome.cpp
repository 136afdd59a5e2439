/*
 * Makes the owner-only runtime folder inside the temporary root; home() is just a path here and is
 * not created.
 */
#include "support/ThrowAwayHome.h"

#include <QDir>
#include <QFile>

#include "support/TestEnvironment.h"

ThrowAwayHome::ThrowAwayHome()
    : m_root(TestEnvironment::root() + QStringLiteral("/e2e-XXXXXX"))
{
    if (!m_root.isValid())
        return;
    QDir().mkpath(runtime());
    QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
