#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include "platform/LoginItemStore.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "public/SettingModel.h"
#include "public/ui/ImageButton.h"
#include "public/ui/IndexButton.h"
#include "public/ui/UninstallHomeViewController.h"
#include "shell/ToolCatalog.h"
#include "support/DiskSnapshot.h"
#include "support/TestEnvironment.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/ui/AppDetailViewController.h"
#include "uninstaller/ui/UninstallerReportViewController.h"
#include "uninstaller/ui/UninstallerScreenFixture.h"
#include "uninstaller/ui/UnistallViewController.h"
#include "vc/window/MainWindow.h"

using UninstallerEndToEnd = UninstallerScreenTest;

// The running application from a fresh start over a fixture home: the user
// grants the home folder, scans, checks one application, confirms its
// removal and reads the report. What is left on the disk and in the login
// and Dock lists is the proof.
TEST_F(UninstallerEndToEnd, FromTheGrantToTheReportTheCheckedApplicationAndOnlyItLeaves)
{
    SettingModel::shareSettingModel().setSelectFile(false);
    launch(false);
    if (!SettingModel::shareSettingModel().selectFile()) {
        // The first start asks for the home folder over the whole window.
        UninstallHomeViewController *grant = nullptr;
        for (UninstallHomeViewController *panel : delegate->window()->findChildren<UninstallHomeViewController *>()) {
            if (panel->isVisible())
                grant = panel;
        }
        ASSERT_NE(grant, nullptr);
        OpenPanel::setResponder([](const OpenPanelOptions &) { return QStringList{UninstallerScreenTest::home()}; });
        click(grant->proceedButton());
        ASSERT_TRUE(waitFor([] { return SettingModel::shareSettingModel().selectFile(); }, 5000));
        delegate->toDetailView(ToolCatalog::Uninstaller);
        ASSERT_TRUE(waitFor([this] { return screen()->scanBottomButton()->isVisible(); }, 5000));
    }
    ASSERT_EQ(screen()->state(), UnistallViewController::StartPage);

    scanToList();
    ASSERT_EQ(list()->currentData().size(), 3);
    click(AppDetailViewController::checkBoxOf(list()->rows()[rowOf("Editor.app")]));
    const AppItemPtr editorItem = itemNamed("Editor.app");
    ASSERT_TRUE(editorItem);
    int agents = 0;
    bool login = false;
    bool dock = false;
    for (const SubAppFileObjPtr &row : editorItem->fileDatas()) {
        agents += row->type() == SubAppFileObj::LaunchAgent;
        login = login || row->type() == SubAppFileObj::LoginItem;
        dock = dock || row->type() == SubAppFileObj::DockIcon;
    }
    EXPECT_EQ(agents, 2);
    EXPECT_TRUE(login);
    EXPECT_TRUE(dock);

    QList<AlertRequest> asked;
    AlertPanel::setResponder([&](const AlertRequest &request) {
        asked.append(request);
        return AlertResult{0, false};
    });
    const DiskSnapshot disk(TestEnvironment::root());
    click(screen()->unistallButton());
    waitForResult();
    ASSERT_EQ(asked.size(), 1);

    // The disk: Editor, its leftovers and agents gone; the agent's program
    // outside the bundle, the other applications and unrelated files stay.
    EXPECT_FALSE(QFileInfo::exists(editor()));
    for (const QString &path : editorLeftovers())
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(editorAgent()));
    EXPECT_FALSE(QFileInfo::exists(updaterAgent()));
    EXPECT_TRUE(QFileInfo::exists(updaterProgram()));
    EXPECT_TRUE(QFileInfo::exists(mySafe()));
    EXPECT_TRUE(QFileInfo::exists(safari()));
    for (const QString &path : unrelatedFiles())
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    // The property lists: the login item and Dock entry of Editor only.
    QStringList logins;
    for (const LoginItemEntry &entry : LoginItemStore::shared().items())
        logins.append(entry.name);
    EXPECT_EQ(logins, QStringList{"Other"});
    const QVariantList tiles = PlistCodec::fromFile(SearchApplications::dockPlistPath()).toMap().value("persistent-apps").toList();
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles[0].toMap().value("tile-data").toMap().value("bundle-identifier").toString(), "com.other.app");

    // The report: nothing left by hand, the saved size of what left.
    UninstallerReportViewController *report = screen()->uninstallProgressVC();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->noItemView()->isVisible());
    EXPECT_TRUE(report->cannotObjs().isEmpty());
    // Saved: the bytes of the files that left their place (the lists edited in place count nothing).
    EXPECT_GT(disk.goneBytes(), 2'500'000);
    EXPECT_EQ(screen()->cleanResult()->totleSize(), disk.goneBytes()) << disk.gone().join(", ").toStdString();
    saveScreenshot("uninstaller-e2e-report.png");

    // Back to the list: Editor is gone from it.
    click(report->backButton());
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::List && !screen()->isAnimil(); }));
    EXPECT_EQ(list()->currentData().size(), 2);
    EXPECT_FALSE(itemNamed("Editor.app"));
}
