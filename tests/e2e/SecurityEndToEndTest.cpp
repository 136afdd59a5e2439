#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include "public/ui/SelectFilleViewController.h"
#include "security/ui/SecurityScreenFixture.h"

// The real screens through the application delegate: Tools > System
// Security, Custom Scan of one folder holding the test virus, a clean file
// and a link to a copy of the virus outside the folder, then removal. What
// is left on the disk is the proof.
class SecurityEndToEnd : public SecurityScreenTest
{
};

TEST_F(SecurityEndToEnd, CustomScanFindsTheOneVirusAndRemovesOnlyIt)
{
    const QString folder = home("Scan me");
    const QString virus = folder + "/eicar.com";
    const QString clean = folder + "/letter.txt";
    const QString outside = TestEnvironment::root() + "/outside/eicar-copy.com";
    const QString link = folder + "/copy-link.com";
    TestFiles::write(virus, VirusTestRecord::eicarText());
    TestFiles::write(clean, "Dear reader");
    TestFiles::write(outside, VirusTestRecord::eicarText());
    ASSERT_TRUE(QFile::link(outside, link));

    launch();
    chooseType(1);
    OpenPanelOptions asked;
    OpenPanel::setResponder([&](const OpenPanelOptions &options) {
        asked = options;
        return QStringList{folder};
    });
    screen()->selectFileVC()->addFile();
    // The folder chooser of the virus scan starts at the start volume.
    EXPECT_EQ(asked.directory, "/");
    ASSERT_TRUE(waitFor([this] { return screen()->scanButton()->isEnabled(); }));
    EXPECT_EQ(screen()->files(), QStringList{folder});
    saveScreenshot("security-folders-en.png");

    click(screen()->scanButton());
    waitForReport();
    EXPECT_EQ(screen()->scanType(), 1);
    EXPECT_EQ(screen()->reportValue(0)->text(), "1 Items");
    EXPECT_EQ(screen()->reportValue(1)->text(), "0 Items");
    EXPECT_EQ(screen()->reportValue(2)->text(), "0 Items");
    ASSERT_EQ(engine().virs().size(), 1);
    EXPECT_EQ(engine().virs().first()->path(), virus);

    click(screen()->removeButton());
    waitForRemoved();
    EXPECT_FALSE(QFileInfo::exists(virus));
    EXPECT_TRUE(QFileInfo::exists(clean));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TestFiles::read(outside), VirusTestRecord::eicarText());
    EXPECT_EQ(screen()->cleanSize(), 1);
    EXPECT_EQ(delegate->cleanTotle(), qint64(VirusTestRecord::eicarText().size()));

    click(screen()->doneButton());
    EXPECT_EQ(screen()->reportValue(0)->text(), "0 Items");
    // Start over returns to the folder list as it was left.
    click(screen()->restartButton());
    EXPECT_TRUE(screen()->selectFileListParent()->isVisible());
    EXPECT_TRUE(screen()->scanButton()->isEnabled());
}
