#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

#include "platform/NotificationCenter.h"
#include "security/VirtualScan.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/VirusTestRecord.h"

// A scan engine of its own per test, reading a signature list the test wrote
// into its temporary home, and the notifications the engine posted.
class VirusScanFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Posts an earlier test in this process left queued are not ours.
        drain();
        for (const char *name : {"VirPathUpdate", "VirScanFInish", "VirClearFInish"}) {
            NotificationCenter::defaultCenter().addObserver(&m_observer, QString::fromLatin1(name), [this](const Notification &note) {
                posted.append(note.name);
                if (note.name == QLatin1String("VirPathUpdate"))
                    announced.append(note.object.toString());
            });
        }
    }

    QString home() const { return TestEnvironment::home(); }
    QString recordPath() const { return home() + "/CV.data"; }

    void useRecord(const QList<VirusTestRecord::Pattern> &patterns, const QList<VirusTestRecord::Digest> &digests)
    {
        VirusTestRecord::write(recordPath(), patterns, digests);
        scan.setSignaturePath(recordPath());
    }

    // Delivers what the engine posted on the main thread.
    void drain() { QCoreApplication::processEvents(); }

    int postedCount(const QString &name) const { return int(posted.count(name)); }

    QStringList findingPaths() const
    {
        QStringList paths;
        for (const ScaneOuputObjectPtr &finding : scan.virs())
            paths.append(finding->path());
        return paths;
    }

    VirtualScan scan;
    QStringList posted;
    QStringList announced;

private:
    QObject m_observer;
};
