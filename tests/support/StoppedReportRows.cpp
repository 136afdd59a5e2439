/*
 * Compares the report's rows with the expected paths in whatever order they come. Once every
 * expected path is found, equal counts rule out extra rows, provided that `stayed` holds no
 * duplicates.
 */
#include "support/StoppedReportRows.h"

#include <gtest/gtest.h>

#include "uninstaller/StoppedRemoval.h"
#include "uninstaller/ui/UninstallerReportViewController.h"

void expectStoppedReportRows(const UninstallerReportViewController *report, const QStringList &stayed)
{
    QStringList listed;
    for (const UninstallerReportViewController::LeftRow &row : report->cannotObjs()) {
        listed << row.path;
        EXPECT_EQ(row.reason, StoppedRemoval::reason()) << row.path.toStdString();
    }
    for (const QString &path : stayed)
        EXPECT_TRUE(listed.contains(path)) << "not listed: " << path.toStdString();
    EXPECT_EQ(listed.size(), stayed.size());
}
