/*
 * Runs the executable through MoravelRun and returns its outcome; the automation argument replaces
 * a MORAVEL_AUTOMATION entry already present in the variables.
 */
#include "AutomationProcess.h"

#include "support/MoravelRun.h"

AutomationProcess::Run AutomationProcess::run(
    const QString &root, const QString &home, const QString &automation, const QMap<QString, QString> &variables)
{
    QMap<QString, QString> extra = variables;
    extra.insert("MORAVEL_AUTOMATION", automation);
    const MoravelRun moravel = MoravelRun::start(home, root + "/runtime", extra, 120000);
    return Run{moravel.ended, moravel.exitCode, moravel.out, moravel.err};
}
