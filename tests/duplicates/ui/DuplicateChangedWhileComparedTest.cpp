/*
 * Checks that a file edited in the middle of a comparison does not end up grouped with its former
 * twin. An observer on the comparison's reads waits until the file's beginning has been read, then
 * overwrites that beginning on disk. The scan goes on to its end, and the results have to hold
 * just the home's usual groups.
 */
#include <QFileInfo>
#include <atomic>
#include <fcntl.h>
#include <unistd.h>

#include "DuplicateScreenFixture.h"
#include "duplicates/ContentCompare.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/ui/DuplicateDetailNewVC.h"
#include "duplicates/ui/DuplicateGroupList.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "platform/FileName.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

namespace {

class DuplicateChangedWhileCompared : public DuplicateScreenTest
{
protected:
    void TearDown() override
    {
        // The observer is shared by the whole process and refers to a local of the test, so it is
        // also cleared when an ASSERT ends the test early.
        ContentCompare::setReadObserver({});
        DuplicateScreenTest::TearDown();
    }
};

// Another program edits the file where it was already read, and stamps it
// with a time of its own.
void editAlreadyRead(const QString &path)
{
    const QByteArray encoded = FileName::encode(path);
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Six bytes are replaced in place, so the file keeps its length and size alone cannot give the
    // edit away.
    ASSERT_EQ(::pwrite(fd, "edited", 6, 0), 6);
    ::close(fd);
    const struct timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, encoded.constData(), times, 0), 0);
}

} // namespace

// Two files that were the same when the scan began, one edited while they
// are compared: the results never show them as copies of each other.
TEST_F(DuplicateChangedWhileCompared, TheResultsShowNoGroupOfThem)
{
    makeHome();
    const QByteArray report = noise(200'000, 5);
    writeFile("Downloads/report.dat", report);
    writeFile("Downloads/report copy.dat", report);
    const QString edited = home("Downloads/report copy.dat");
    std::atomic<bool> done{false};
    ContentCompare::setReadObserver([&done, edited](const QString &path, qint64 readSoFar) {
        // exchange returns the old value, so the edit happens once even if reads are reported from
        // several threads.
        if (path == edited && readSoFar > ContentCompare::kSample && !done.exchange(true))
            editAlreadyRead(path);
    });
    launch();
    scan();
    ContentCompare::setReadObserver({});
    EXPECT_TRUE(done.load()) << "the file was never edited while it was compared";
    openResults();
    saveScreenshot("duplicates-changed-while-compared-en.png");
    TextFit::expectFits(delegate->window(), "duplicates results without the edited pair, en");

    DuplicateDetailNewVC *browser = screen()->detailVC();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->groupList()->count(), 3) << "the pictures, the song and the tune";
    for (const FileArrayPtr &group : browser->showData()) {
        for (const DupFileInfoPtr &copy : group->array())
            EXPECT_FALSE(QFileInfo(copy->path()).fileName().startsWith("report")) << copy->path().toStdString();
    }
}
