/*
 * Checks what DropPaths reads out of drag data: the local paths, and whether the drag holds only
 * files, only folders or only applications. The fixture lays out real folders and files, because
 * the answers depend on what is on disk as well as on the URLs.
 */
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include "platform/ui/DropPaths.h"
#include "support/TestEnvironment.h"

namespace {

class DropPathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_base = TestEnvironment::root() + "/drop-paths";
        QDir().mkpath(m_base + "/A");
        QDir().mkpath(m_base + "/B");
        // A folder with an application's name, to show that such a folder counts as an application
        // and not as a folder.
        QDir().mkpath(m_base + "/Tool.app");
        for (const QString name : {"file.txt", "tool.desktop"}) {
            QFile file(m_base + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    // An entry with "://" is taken as a full URL, and any other as a path below the base folder,
    // whether it exists or not. The result belongs to the fixture and is refilled by the next
    // call, so only one drag can be in use at a time.
    QMimeData *drag(const QStringList &entries)
    {
        QList<QUrl> urls;
        for (const QString &entry : entries)
            urls.append(entry.contains("://") ? QUrl(entry) : QUrl::fromLocalFile(m_base + "/" + entry));
        m_mime.setUrls(urls);
        return &m_mime;
    }

    QString m_base;
    QMimeData m_mime;
};

TEST_F(DropPathsTest, LocalPathsKeepDragOrderAndLeaveOutOtherUrls)
{
    QMimeData *mime = drag({"B", "https://example.org/x", "A"});
    EXPECT_EQ(DropPaths::localPaths(mime), (QStringList{m_base + "/B", m_base + "/A"}));

    QMimeData trailing;
    // The slash at the end is dropped, so a folder gives the same path however the drag spelled
    // it.
    trailing.setUrls({QUrl("file://" + m_base + "/A/")});
    EXPECT_EQ(DropPaths::localPaths(&trailing), QStringList{m_base + "/A"});

    QMimeData text;
    // A path that comes as plain text is not a dropped file; only URLs count.
    text.setText(m_base + "/A");
    EXPECT_TRUE(DropPaths::localPaths(&text).isEmpty());
    EXPECT_TRUE(DropPaths::localPaths(nullptr).isEmpty());
}

TEST_F(DropPathsTest, WhatTheDragHoldsTable)
{
    struct Case
    {
        QStringList entries;
        bool files;
        bool folders;
        bool applications;
    };
    // Every entry must qualify: one file beside a folder ends "folders", and one web address ends
    // all three. A missing path still counts as a local file but not as a folder, and an empty
    // drag is false throughout.
    const QList<Case> cases = {
        {{"A"}, true, true, false},
        {{"A", "B"}, true, true, false},
        {{"A", "file.txt"}, true, false, false},
        {{"file.txt"}, true, false, false},
        {{"missing"}, true, false, false},
        {{"A", "https://example.org/x"}, false, false, false},
        {{"tool.desktop"}, true, false, true},
        {{"Tool.app", "tool.desktop"}, true, false, true},
        {{}, false, false, false},
    };
    for (const Case &c : cases) {
        QMimeData *mime = drag(c.entries);
        SCOPED_TRACE(c.entries.join(", ").toStdString());
        EXPECT_EQ(DropPaths::onlyLocalFiles(mime), c.files);
        EXPECT_EQ(DropPaths::onlyFolders(mime), c.folders);
        EXPECT_EQ(DropPaths::onlyApplications(mime), c.applications);
    }
}

} // namespace
