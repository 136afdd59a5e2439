#include <QFileInfo>
#include <QLabel>
#include <QSemaphore>
#include <QTest>
#include <QTextDocument>

#include "ScanCode/CleanReport.h"
#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ui/ScanProgressViewController.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "public/CommonFunction.h"
#include "public/ui/CleanReportVC.h"
#include "vc/JunkScreenFixture.h"

namespace {

QString systemJunkStopPlain(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().replace(QChar(0xA0), QLatin1Char(' '));
}

// Removes part of the held folder, then holds its removal until the test
// lets it go: a Stop pressed meanwhile finds the folder half removed.
struct PartRemover : FileRemover
{
    bool removeItem(const QString &path) override
    {
        if (path == held) {
            for (const QString &part : std::as_const(parts))
                FileRemover::removeItem(part);
            reached.release();
            gate.acquire();
        }
        return FileRemover::removeItem(path);
    }
    QString held;
    QStringList parts;
    QSemaphore reached;
    QSemaphore gate;
};

} // namespace

// A Stop inside a long folder: what went counts, on the page and in the
// report, and equals the bytes that left the disk.
TEST_F(JunkScreenTest, AStoppedCleanCountsWhatLeftTheDisk)
{
    PartRemover remover;
    remover.held = homePath("Library/Caches/com.example.browser");
    remover.parts = {homePath("Library/Caches/com.example.browser/Cache/data_0")};
    FileRemover::setInstance(&remover);
    launch();
    scanToResults();
    click(screen()->cleanButton());
    ASSERT_TRUE(waitFor([&remover] { return remover.reached.available() > 0; })) << "the clean never reached the held folder";
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming(); }));
    click(screen()->cleanStopButton());
    remover.gate.release();
    waitForCleanEnd();

    qint64 went = 0;
    qint64 cachesLeft = 0;
    for (const auto &[relative, size] : junkFiles()) {
        if (!QFileInfo::exists(homePath(relative)))
            went += size;
        else if (relative.startsWith("Library/Caches/"))
            cachesLeft += size;
    }
    // The stop came inside the folder: part of it stays, part went.
    EXPECT_TRUE(QFileInfo::exists(homePath("Library/Caches/com.example.browser/Cache/data_1")));
    EXPECT_GE(went, 9'400'000);
    ASSERT_TRUE(screen()->report().has_value());
    EXPECT_EQ(screen()->report()->removeSize(), went);
    ScanProgressViewController *progress = screen()->scanProgressVC();
    EXPECT_EQ(progress->resultTitleText()->text(), "Clean Stopped");
    EXPECT_EQ(systemJunkStopPlain(progress->resultText()), CommonFunction::getSizeString(went));
    // The category now holds what is left of it, the half-removed folder included.
    EXPECT_EQ(KypCleanManager::shareKypCLean()->totleSizeNoCheck(0), cachesLeft);
    saveScreenshot("systemjunk-clean-stopped-midway.png");
}
