#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "alias-shredder/AliasHelper.h"
#include "alias-shredder/ui/AliasDetailViewController.h"
#include "alias-shredder/ui/AliasShredderScreenFixture.h"
#include "alias-shredder/ui/AliasViewController.h"
#include "alias-shredder/ui/ShredderViewController.h"
#include "platform/AliasFile.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/InstanceMessage.h"
#include "support/DiskSnapshot.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

using AliasShredderEndToEnd = AliasShredderScreenTest;

// Files handed in as the file manager's "Shred with Moravel" does: a folder
// (holding a link to a file outside it) and a file. Both go; the file the
// link points at stays byte for byte.
TEST_F(AliasShredderEndToEnd, TheServiceHandsInItemsThatTheShredderErases)
{
    launch();
    const QString outside = homePath("Keep/precious.txt");
    TestFiles::write(outside, "precious bytes");
    const QString folder = homePath("Shred me");
    TestFiles::write(folder + "/notes.txt", QByteArray(50'000, 'n'));
    TestFiles::write(folder + "/.hidden", "hidden");
    TestFiles::write(folder + "/deeper/photo.jpg", QByteArray(120'000, 'p'));
    ASSERT_TRUE(QFile::link(outside, folder + "/link to precious"));
    const QString file = homePath("Desktop/secret.pdf");
    TestFiles::write(file, QByteArray(30'000, 's'));

    delegate->handleInstanceMessage(InstanceMessage(InstanceMessage::shredderVerb, {folder, file}));
    QCoreApplication::processEvents();
    auto *screen = qobject_cast<ShredderViewController *>(delegate->currentVC());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->files(), (QStringList{folder, file}));
    const DiskSnapshot disk(TestEnvironment::home());
    click(screen->shredderButton());
    ASSERT_TRUE(waitForShredderEnd(screen));

    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(TestFiles::read(outside), QByteArray("precious bytes"));
    EXPECT_TRUE(screen->cleanResult()->cannotRemovePaths().isEmpty());
    // What was overwritten and removed, to the byte; the link counts nothing.
    EXPECT_EQ(disk.goneBytes(), 50'000 + 6 + 120'000 + 30'000) << disk.gone().join(", ").toStdString();
    EXPECT_EQ(screen->cleanResult()->totleSize(), disk.goneBytes());
    saveScreenshot("e2e-shredder-end.png");
}

// The alias finder from the Tools menu: a scan of a folder with a broken
// link and a working alias file; removing the broken entries takes only the
// link off the disk.
TEST_F(AliasShredderEndToEnd, TheAliasFinderRemovesOnlyTheBrokenLink)
{
    launch();
    const QString folder = homePath("Links");
    QDir().mkpath(folder);
    const QString target = homePath("Documents/thesis.txt");
    const QString alias = folder + "/Thesis alias";
    ASSERT_TRUE(AliasFile::write(alias, target));
    const QString broken = folder + "/Gone link";
    ASSERT_TRUE(QFile::link(homePath("Nowhere/at all"), broken));
    const QString working = folder + "/Working link";
    ASSERT_TRUE(QFile::link(target, working));

    AliasViewController *screen = openAlias();
    *screen->selectFileVC()->datas() = QStringList{folder};
    scanToEnd(screen);
    AliasHelper *engine = AliasHelper::shareAliasHelper();
    ASSERT_EQ(engine->breakAliasCount(), 1);
    ASSERT_EQ(engine->aliasCount(), 1);
    openResults(screen);
    click(screen->removeButtonOnDetail());
    ASSERT_TRUE(waitFor([screen] { return !screen->isDoing() && screen->doneButton()->isVisible(); }));

    EXPECT_FALSE(QFileInfo(broken).isSymLink());
    EXPECT_TRUE(QFileInfo(working).isSymLink());
    EXPECT_TRUE(AliasFile::isAliasFile(alias));
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 2);
    click(screen->doneButton());
    ASSERT_TRUE(waitFor([screen] { return !screen->isAniming(); }));
    EXPECT_EQ(engine->breakAliasCount(), 0);
    EXPECT_EQ(engine->aliasCount(), 1);
    saveScreenshot("e2e-alias-after-clean.png");
}

} // namespace
