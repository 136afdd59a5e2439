/*
 * Builds the removal report's rows from the engine's current findings. Nothing is cached: each
 * call asks the engine again, so the cleaning rows follow the check marks as they stand at that
 * moment. The tokens put in those rows come from removedToken, which has to build the removal
 * side's tokens as well for the two to match.
 */
#include "Adware/ui/AdwareReportSource.h"

#include "Adware/AdwareScanner.h"
#include "platform/UtiTypes.h"

AdwareReportSource::AdwareReportSource(AdwareScanner *engine)
    : m_engine(engine)
{ }

// Maps compare by content, so two tokens are equal only when name, path and size all agree.
QVariant AdwareReportSource::removedToken(const AdwarePtr &finding)
{
    return QVariantMap{
        {QStringLiteral("name"), finding->name()}, {QStringLiteral("path"), finding->path()}, {QStringLiteral("size"), finding->size()}};
}

QList<UninstallerReportViewController::CleaningRow> AdwareReportSource::cleanData() const
{
    QList<UninstallerReportViewController::CleaningRow> rows;
    for (const AdwarePtr &group : m_engine->cleanData()) {
        // As in the uninstaller: a family with an application went when the
        // application went, not when only its other traces did.
        QVariantList tokens;
        QVariantList applications;
        for (const AdwarePtr &finding : group->subObjects()) {
            if (!finding->isCheck())
                continue;
            tokens.append(removedToken(finding));
            if (UtiTypes::isApplicationName(finding->path().section(QLatin1Char('/'), -1)))
                applications.append(removedToken(finding));
        }
        rows.append({group->name(), QStringLiteral("malware_icon"), applications.isEmpty() ? tokens : applications});
    }
    return rows;
}

QList<UninstallerReportViewController::LeftRow> AdwareReportSource::cannotObjs() const
{
    // What the Stop kept first, each once.
    QList<UninstallerReportViewController::LeftRow> rows;
    // A path present in both lists keeps its row from stoppedObjs, because that list is walked
    // first and later repeats are skipped.
    QStringList listed;
    for (const AdwarePtr &item : m_engine->stoppedObjs() + m_engine->cannotObjs()) {
        if (!listed.contains(item->path()))
            rows.append({item->path(), item->name(), item->allSize(), item->icon(), item->whyStayed()});
        listed.append(item->path());
    }
    return rows;
}

void AdwareReportSource::updateCannotObj()
{
    m_engine->updateCannotObj();
}
