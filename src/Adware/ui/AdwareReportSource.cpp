#include "Adware/ui/AdwareReportSource.h"

#include "Adware/AdwareScanner.h"

AdwareReportSource::AdwareReportSource(AdwareScanner *engine)
    : m_engine(engine)
{ }

QVariant AdwareReportSource::removedToken(const AdwarePtr &finding)
{
    return QVariantMap{
        {QStringLiteral("name"), finding->name()}, {QStringLiteral("path"), finding->path()}, {QStringLiteral("size"), finding->size()}};
}

QList<UninstallerReportViewController::CleaningRow> AdwareReportSource::cleanData() const
{
    QList<UninstallerReportViewController::CleaningRow> rows;
    for (const AdwarePtr &group : m_engine->cleanData()) {
        QVariantList tokens;
        for (const AdwarePtr &finding : group->subObjects()) {
            if (finding->isCheck())
                tokens.append(removedToken(finding));
        }
        rows.append({group->name(), QStringLiteral("malware_icon"), tokens});
    }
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
