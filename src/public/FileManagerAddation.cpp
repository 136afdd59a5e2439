/*
 * Builds the library path from the home path that RealHome reports.
 */
#include "public/FileManagerAddation.h"

#include "platform/RealHome.h"

QString FileManagerAddation::homePath()
{
    return RealHome::path();
}

QString FileManagerAddation::libPath()
{
    return homePath() + QStringLiteral("/Library");
}
