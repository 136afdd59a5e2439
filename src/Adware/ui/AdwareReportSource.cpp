#include "Adware/ui/AdwareReportSource.h"

#include "Adware/AdwareScanner.h"

AdwareReportSource::AdwareReportSource(AdwareScanner *engine)
    : m_engine(engine)
{ }

QList<UninstallerReportViewController::CleaningRow> AdwareReportSource::cleanData() const
{
    QList<UninstallerReportViewController::CleaningRow> rows;
    for (const AdwarePtr &group : m_engine->cleanData())
        rows.append({group->name(), QStringLiteral("malware_icon"), {}});
    return rows;
}

QList<UninstallerReportViewController::LeftRow> AdwareReportSource::cannotObjs() const
{
    QList<UninstallerReportViewController::LeftRow> rows;
    for (const AdwarePtr &item : m_engine->cannotObjs())
        rows.append({item->path(), item->name(), item->allSize(), item->icon(), {}});
    return rows;
}

void AdwareReportSource::updateCannotObj()
{
    m_engine->updateCannotObj();
}
