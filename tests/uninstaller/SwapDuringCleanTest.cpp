#include <QDir>
#include <QFileInfo>

#include "UninstallerTestHome.h"
#include "platform/FileRemover.h"
#include "support/NameSwapper.h"
#include "uninstaller/LeftoverSearch.h"
#include "uninstaller/UninstallApp.h"

using namespace UninstallerTestHome;

namespace {

// How a clean is run over one checked item whose name another program keeps
// swapping with a file nobody scanned.
struct SwapCase
{
    const char *name;
    // The checked item: a leftover file, or the application bundle itself.
    bool bundle;
    // Through the Trash watcher's removal instead of the uninstaller's.
    bool trashWatcher;
    bool immediate;
};

class SwapDuringClean : public Fixture, public ::testing::WithParamInterface<SwapCase>
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        product = systemRoot() + "/Applications/Product.app";
        cache = home() + "/Library/Caches/Product_cache";
        prefs = home() + "/Library/Preferences/com.vendor.Product.plist";
    }

    void TearDown() override
    {
        UserDefaults::standard().removeObjectForKey("REMOVE_IMMEDIATE4");
        Fixture::TearDown();
    }

    void plant()
    {
        QDir(product).removeRecursively();
        QDir(home() + "/Library").removeRecursively();
        QDir(FileRemover::trashPath()).removeRecursively();
        makeBundle(product, "com.vendor.Product", "Product", 5000);
        TestFiles::write(cache, QByteArray(300, 'c'));
        TestFiles::write(prefs, QByteArray(200, 'p'));
    }

    QString product, cache, prefs;
};

} // namespace

// Whatever the instant of a swap, the file nobody scanned stays where it is,
// and each figure of the clean matches what left the disk.
TEST_P(SwapDuringClean, TheFileNobodyScannedStaysAndEveryCountIsExact)
{
    const SwapCase c = GetParam();
    UserDefaults::standard().setValue("REMOVE_IMMEDIATE4", c.immediate);
    int taken = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        plant();
        const QString swapped = c.bundle ? product : cache;
        const QString folder = QFileInfo(swapped).path();
        const QString other = folder + "/Unrelated";

        qint64 sizeOfSwapped = 0;
        qint64 sizeOfRest = 0;
        std::unique_ptr<SearchApplications> search;
        AppItemPtr record;
        if (c.trashWatcher) {
            record = AppItem::create();
            record->setPath(product);
            const SubAppFileObjPtr row = LeftoverSearch::fileRow(cache, 300, false);
            row->setIsCheck(true);
            record->setFileDatas({row});
            sizeOfSwapped = 300;
        } else {
            search = std::make_unique<SearchApplications>(QStringLiteral("SAVEPATH"), false);
            search->setSignalMode(true);
            search->searchApplications({product});
            const AppItemList apps = search->allApplicationsForUninstall();
            ASSERT_EQ(apps.size(), 1);
            record = apps.first();
            ASSERT_EQ(record->fileDatas().size(), 3);
            for (const SubAppFileObjPtr &row : record->fileDatas())
                (row->path() == swapped ? sizeOfSwapped : sizeOfRest) += row->size();
            search->createCleanData();
        }
        // Made after the list: never scanned, never listed.
        if (c.bundle)
            makeBundle(other, "com.other.Unrelated", "Unrelated", 700);
        else
            TestFiles::write(other, QByteArray(300, 'u'));
        const quint64 scannedInode = NameSwapper::inodeOf(swapped);
        const quint64 otherInode = NameSwapper::inodeOf(other);

        qint64 bytes = 0;
        qint64 files = -1;
        bool lineFailed = false;
        {
            NameSwapper swapper(swapped, other);
            if (c.trashWatcher) {
                bytes = UninstallApp().removeAppItem({record});
            } else {
                const CleanResultPtr result = search->cleanApps();
                bytes = result->totleSize();
                files = result->fileCount();
                lineFailed = search->unClceanData().first()->failed();
            }
        }

        ASSERT_TRUE(NameSwapper::inodeIn(folder, otherInode)) << "the file nobody scanned was taken";
        ASSERT_FALSE(NameSwapper::inodeIn(FileRemover::trashPath(), otherInode));
        const bool gone = !NameSwapper::inodeIn(folder, scannedInode);
        // Moved to the Trash, or removed for good.
        ASSERT_EQ(gone && !c.immediate && !c.trashWatcher, NameSwapper::inodeIn(FileRemover::trashPath(), scannedInode));
        ASSERT_EQ(bytes, sizeOfRest + (gone ? sizeOfSwapped : 0));
        if (c.trashWatcher) {
            ASSERT_EQ(record->fileDatas().first()->cannotRemoved(), !gone);
        } else {
            ASSERT_EQ(files, gone ? 3 : 2);
            ASSERT_EQ(lineFailed, !gone);
        }
        taken += gone ? 1 : 0;
    }
    // Not a count to reach: only a sign the rounds did not all refuse.
    EXPECT_GT(taken, 0);
}

INSTANTIATE_TEST_SUITE_P(Cleans, SwapDuringClean,
    ::testing::Values(SwapCase{"LeftoverToTheTrash", false, false, false}, SwapCase{"LeftoverRemoved", false, false, true},
        SwapCase{"ApplicationToTheTrash", true, false, false}, SwapCase{"TrashWatcherLeftover", false, true, true}),
    [](const ::testing::TestParamInfo<SwapCase> &info) { return std::string(info.param.name); });
