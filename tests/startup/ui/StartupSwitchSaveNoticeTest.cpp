#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "StartupScreenFixture.h"
#include "platform/KeptBeside.h"
#include "platform/PlistCodec.h"
#include "platform/RemovalStep.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"
#include "public/ui/NSSwitch.h"
#include "shell/ToolCatalog.h"
#include "startup/StartupTestHome.h"
#include "startup/ui/StartupItemCell.h"
#include "startup/ui/StartupViewController.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/StepTrigger.h"
#include "support/TestFiles.h"
#include "support/TextFit.h"
#include "support/ToolScreenTest.h"

namespace {

// The sync agent's second save, put over its name while Moravel undoes its
// switch (the first save landed in place as Moravel's new version was made).
QString g_saveAgent;
QVariantMap g_secondSave;

// A program saves the sync agent twice while a row's switch rewrites it: the
// switch goes back, the save keeps the name, and the agent as it was is kept
// beside it. The sheet that says where comes as the switch ends, once.
class SwitchBesideASave : public StartupScreenTest
{
protected:
    void switchIntoASave(const QString &code)
    {
        UserDefaults::standard().setValue("LanguageSetting", code);
        launch();
        StartupItemCell *sync = nullptr;
        for (qsizetype row = 0; row < screen()->shownItems().size(); ++row) {
            if (screen()->shownItems().at(row)->path() == syncAgentPath())
                sync = screen()->cellAt(row);
        }
        ASSERT_NE(sync, nullptr);
        const QVariantMap original = StartupTestHome::readPlist(syncAgentPath());
        QVariantMap firstSave = original;
        firstSave["KeepAlive"] = true;
        g_saveAgent = syncAgentPath();
        g_secondSave = firstSave;
        g_secondSave["ThrottleInterval"] = 30;
        // Sheets show for real from here on.
        AlertPanel::setResponder(nullptr);
        PainterWarnings painter;
        {
            const StepTrigger trigger(RemovalStep::Step::Copied, 1, [firstSave] {
                QFile file(g_saveAgent);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(PlistCodec::toXml(firstSave));
                file.close();
                RemovalStep::setHook([](RemovalStep::Step step) {
                    if (step != RemovalStep::Step::Undoing)
                        return;
                    TestFiles::write(g_saveAgent + ".tmp", PlistCodec::toXml(g_secondSave));
                    ASSERT_EQ(
                        std::rename(QFile::encodeName(g_saveAgent + ".tmp").constData(), QFile::encodeName(g_saveAgent).constData()), 0);
                });
            });
            click(sync->switchButton()->clickArea());
        }
        EXPECT_TRUE(sync->switchButton()->state()) << "the switch went back";
        EXPECT_EQ(StartupTestHome::readPlist(syncAgentPath()), g_secondSave);
        EXPECT_EQ(StartupTestHome::readPlist(syncAgentPath() + " 2"), firstSave);

        QMessageBox *sheet = ToolScreenTest::shownAlert();
        ASSERT_NE(sheet, nullptr) << "no sheet as the switch ended";
        EXPECT_EQ(sheet->text(), LanguageSetting::localizedString("Another program saved files Moravel was changing"));
        EXPECT_TRUE(sheet->informativeText().contains(syncAgentPath())) << sheet->informativeText().toStdString();
        EXPECT_TRUE(sheet->informativeText().contains("com.acme.sync.plist 2")) << sheet->informativeText().toStdString();
        TextFit::expectFits(sheet, "startup switch beside a save, " + code);
        Screenshot::save(sheet, "startup-switch-beside-a-save-" + code + ".png", Screenshot::Taken::Now);
        sheet->buttons().value(0)->click();
        painter.expectNone("startup switch's sheet");

        // The next clean of another tool has nothing of the switch's to tell.
        QList<AlertRequest> later;
        AlertPanel::setResponder([&later](const AlertRequest &request) {
            later.append(request);
            return AlertResult{};
        });
        delegate->workChanged(ToolCatalog::SystemJunkScreen, true, true);
        delegate->workChanged(ToolCatalog::SystemJunkScreen, false, true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(later.isEmpty()) << later.value(0).messageText.toStdString();
        AlertPanel::setResponder(nullptr);
    }
};

} // namespace

TEST_F(SwitchBesideASave, English)
{
    switchIntoASave("en");
}

TEST_F(SwitchBesideASave, Japanese)
{
    switchIntoASave("ja");
}

TEST_F(SwitchBesideASave, SimplifiedChinese)
{
    switchIntoASave("zh-Hans");
}
