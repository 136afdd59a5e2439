#include "security/VirtualScan.h"

QString VirtualScan::typeNameWithName(const QString &name)
{
    if (name.contains(QLatin1String("Malware"), Qt::CaseInsensitive))
        return QStringLiteral("Malware");
    if (name.contains(QLatin1String("Expl"), Qt::CaseInsensitive))
        return QStringLiteral("Spyware");
    return QStringLiteral("Virus");
}
