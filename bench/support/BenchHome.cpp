/*
 * Makes the folder and the home first and then points the process's environment at them, so the
 * object must exist before code that reads these variables runs.
 */
#include "support/BenchHome.h"

#include <QDir>

#include "platform/RealHome.h"

BenchHome::BenchHome(const QString &prefix)
    : m_root(QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"))
{
    // On failure m_home stays empty and the environment is left unchanged.
    if (!m_root.isValid())
        return;
    m_home = m_root.path() + QStringLiteral("/home");
    QDir().mkpath(m_home);
    qputenv("HOME", m_home.toUtf8());
    qputenv("MORAVEL_HOME", m_home.toUtf8());
    qputenv("XDG_DATA_HOME", (m_home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (m_home + QStringLiteral("/.cache")).toUtf8());
    RealHome::setOverride(m_home);
}
