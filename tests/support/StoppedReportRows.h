#pragma once

#include <QStringList>

class UninstallerReportViewController;

// The report after a stopped removal lists exactly `stayed`, each with the
// Stop as its reason (the uninstaller's and the adware removal's report).
void expectStoppedReportRows(const UninstallerReportViewController *report, const QStringList &stayed);
