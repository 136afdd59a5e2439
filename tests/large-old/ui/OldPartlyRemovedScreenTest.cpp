#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>
#include <memory>
#include <string>

#include "OldScreenFixture.h"
#include "large-old/LargeOldFixture.h"
#include "large-old/OldFileScan.h"
#include "large-old/ui/OldCleanViewController.h"
#include "large-old/ui/OldViewController.h"
#include "platform/AccessRefusal.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "public/ui/CleanReportListView.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "support/DiskSnapshot.h"
#include "support/LockedFolder.h"
#include "support/MidRemovalHold.h"
#include "support/PartRemoval.h"
#include "support/ScopedMount.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

using PartRemoval::Holder;

namespace {

constexpr qint64 kDay = 86400;

class OldPartlyRemovedScreenTest : public OldScreenTest, public ::testing::WithParamInterface<PartRemoval::Case>
{
};

} // namespace

// A bundle removed at once but only in part: the done panel's total and the
// bundle's line in the log count what left the disk (measured on it before
// and after), and the bundle's line in the panel says why the rest stayed,
// in the page's language.
TEST_P(OldPartlyRemovedScreenTest, TheTotalIsWhatWentAndTheLineSaysWhyTheRestStayed)
{
    const PartRemoval::Case c = GetParam();
    const QString language = QString::fromLatin1(c.language);
    UserDefaults::standard().setValue("LanguageSetting", language);
    UserDefaults::standard().setBool(OldFileScan::kRemoveImmediateKey, true);
    UserDefaults::standard().setBool(QStringLiteral("OldWarningHidden"), true);
    LargeOldFixture::file("Downloads/Big.app/Contents/a.bin", 20'000'000, 300 * kDay);
    LargeOldFixture::file("Downloads/Big.app/Contents/b.bin", 10'000'000, 300 * kDay);
    LargeOldFixture::file("Downloads/Big.app/Contents/kept/c.bin", 3'000'000, 300 * kDay);
    const QString bundle = home("Downloads/Big.app");
    std::unique_ptr<ScopedMount> mount;
    if (c.holder == Holder::Mount) {
        mount = std::make_unique<ScopedMount>(ScopedMount::Kind::Tmpfs, bundle + "/Contents/shared");
        if (!mount->mounted())
            GTEST_SKIP() << "tmpfs mounts are not allowed here";
        LargeOldFixture::file("Downloads/Big.app/Contents/shared/Thesis-final.docx", 3000);
    }
    LargeOldFixture::folder("Downloads/Big.app", 300 * kDay);
    std::unique_ptr<MidRemovalHold> hold;
    if (c.holder == Holder::Stop)
        hold = std::make_unique<MidRemovalHold>(bundle, 3);
    launch();
    scan();
    openResults();
    check("Big.app");
    std::unique_ptr<LockedFolder> locked;
    if (c.holder == Holder::Locked) {
        locked = std::make_unique<LockedFolder>(bundle + "/Contents/kept");
        if (!locked->locked())
            GTEST_SKIP() << "folders cannot be locked here";
    }

    const DiskSnapshot before(TestEnvironment::home());
    click(screen()->removeButton());
    if (hold) {
        ASSERT_TRUE(waitFor([&hold] { return hold->reached(); })) << "the removal never reached the bundle's third entry";
        ASSERT_TRUE(waitFor([this] { return screen()->cleanStopButton()->isVisible(); }));
        click(screen()->cleanStopButton());
        hold->release();
    }
    ASSERT_TRUE(waitFor([this] { return screen()->page() == OldViewController::DoneFace && !screen()->isDoing(); }))
        << "the done panel never came";
    settle(screen()->view());
    if (locked)
        locked->unlock();

    const qint64 went = before.goneBytes();
    PartRemoval::expectWent(c, went, 33'000'000, 3'000'000);
    ASSERT_TRUE(screen()->cleanResult());
    EXPECT_EQ(screen()->cleanResult()->totleSize(), went);
    EXPECT_TRUE(
        QTextDocumentFragment::fromHtml(screen()->completeSizeText()->text()).toPlainText().contains(CommonFunction::getSizeString(went)));
    ASSERT_EQ(cleanFinished.size(), 1);
    EXPECT_EQ(cleanFinished.first().toMap().value("result").toLongLong(), went);
    ASSERT_EQ(OldFileScan::shareOldFileScan()->oldCleanData().size(), 1);
    EXPECT_EQ(OldFileScan::shareOldFileScan()->oldCleanData().first()->size(), went);

    // The panel's line of the bundle: the mark, and why under its name.
    OldCleanViewController *panel = screen()->cleanProgressVC();
    ASSERT_EQ(panel->datas().size(), 1);
    ASSERT_EQ(panel->cannotRemoveReasons().size(), 1);
    const QString why = LanguageSetting::localizedString(QString::fromUtf8(c.why));
    if (language != "en") {
        EXPECT_NE(why, QString::fromUtf8(c.why)) << "no translation of the reason";
    }
    QLabel *reason = panel->cannotRemoveReasons().first();
    EXPECT_TRUE(reason->isVisible());
    EXPECT_TRUE(reason->text() == why || reason->toolTip() == why) << reason->text().toStdString();
    EXPECT_TRUE(panel->cannotRemoveMarks().first()->isVisible());
    EXPECT_EQ(panel->cannotRemoveMarks().first()->toolTip(), why);
    TextFit::expectFits(delegate->window(), "large and old done panel with a reason, " + language);
    saveScreenshot("old-part-removed-" + language + ".png");

    // Its line in the log: what went and what stayed, the panel's figures.
    const qint64 left = panel->datas().first()->size();
    click(screen()->showLogButton());
    ASSERT_TRUE(waitFor([this] { return screen()->cleanReportVC() && screen()->cleanReportVC()->isVisible(); }));
    settle(screen()->view());
    const auto filled = [](const char *key, qint64 bytes) {
        return LanguageSetting::localizedString(QString::fromLatin1(key)).replace("%@", CommonFunction::getSizeString(bytes));
    };
    CleanReportListView *log = screen()->cleanReportVC()->listView();
    EXPECT_EQ(log->statusImageName(0), "check-problem");
    EXPECT_EQ(log->sizeText(0), filled("%@ removed", went) + "\n" + filled("%@ stayed", left));
    saveScreenshot("old-part-removed-log-" + language + ".png");
}

INSTANTIATE_TEST_SUITE_P(Holders, OldPartlyRemovedScreenTest, PartRemoval::cases(), PartRemoval::caseName);

namespace {

class OldRefusedScreenTest : public OldScreenTest, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

// A large file the system will not let go (its folder locked after the
// scan): the done panel's "by manual" figure is the size that stayed with
// the files never checked (88 MB of the home's Downloads), and
// the file's line gives the permission as the reason, whole or, where the
// line cuts it, whole in its tip.
TEST_P(OldRefusedScreenTest, TheManualFigureIsWhatStayedAndTheWholeReasonShows)
{
    const QString language = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", language);
    UserDefaults::standard().setBool(OldFileScan::kRemoveImmediateKey, true);
    UserDefaults::standard().setBool(QStringLiteral("OldWarningHidden"), true);
    LargeOldFixture::file("Downloads/refused/Recording-master.wav", 20'000'000, 300 * kDay);
    launch();
    delegate->window()->resize(delegate->window()->minimumSize());
    scan();
    openResults();
    check("Recording-master.wav");
    LockedFolder locked(home("Downloads/refused"));
    if (!locked.locked())
        GTEST_SKIP() << "folders cannot be locked here";
    click(screen()->removeButton());
    ASSERT_TRUE(waitFor([this] { return screen()->page() == OldViewController::DoneFace && !screen()->isDoing(); }))
        << "the done panel never came";
    settle(screen()->view());
    locked.unlock();

    OldCleanViewController *panel = screen()->cleanProgressVC();
    const QString figure
        = StringAddition::stringWithFormat(LanguageSetting::localizedString("There are %@ junk files needs to deeply clean by manual"),
            {CommonFunction::getSizeString(20'000'000 + 88'000'000)});
    EXPECT_EQ(QTextDocumentFragment::fromHtml(panel->manuSizeText()->text()).toPlainText(), figure);
    const QString why = LanguageSetting::localizedString(AccessRefusal::reason());
    ASSERT_EQ(panel->cannotRemoveReasons().size(), 1);
    QLabel *reason = panel->cannotRemoveReasons().first();
    EXPECT_TRUE(reason->isVisible());
    if (reason->text() != why) {
        EXPECT_TRUE(reason->text().endsWith(QChar(0x2026))) << reason->text().toStdString();
        EXPECT_EQ(reason->toolTip(), why) << "a cut reason without its whole text in a tip";
    }
    EXPECT_EQ(panel->cannotRemoveMarks().first()->toolTip(), why);
    TextFit::expectFits(delegate->window(), "large and old done panel after a refusal, " + language);
    saveScreenshot("old-refused-done-" + language + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, OldRefusedScreenTest, ::testing::Values("en", "ja", "zh-Hans"), [](const ::testing::TestParamInfo<const char *> &info) {
        return std::string(info.param) == "zh-Hans" ? std::string("zh") : std::string(info.param);
    });
