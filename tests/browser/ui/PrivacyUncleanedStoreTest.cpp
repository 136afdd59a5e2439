#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "PrivacyScreenFixture.h"
#include "browser/BroswerManager.h"
#include "browser/ui/BrowserScanProgressViewController.h"
#include "browser/ui/BrowserScreenText.h"
#include "browser/ui/BrowserViewController.h"
#include "platform/UserDefaults.h"
#include "public/ui/CleanReportListView.h"
#include "public/ui/CleanReportVC.h"
#include "support/BrowserFixtures.h"
#include "support/PainterWarnings.h"
#include "support/ScopedMount.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

namespace fx = BrowserFixtures;

namespace {

// Chrome's History on a disk with no byte left, whose visits carry a
// trigger that fills the disk on every delete: the clean cannot change it.
// The page's title says items were left and names the store with why under
// the results, and the History line
// of the log fails with the same why, never as cleaned; each language's
// texts fit the window at its smallest size.
class PrivacyUncleanedStore : public PrivacyScreenTest
{
protected:
    void walk(const QString &code)
    {
        UserDefaults::standard().setValue("LanguageSetting", code);
        ScopedMount disk(ScopedMount::Kind::Tmpfs, fx::chromeDefault());
        if (!disk.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        PainterWarnings painter;
        scanAndCheckOnly(QString(), {"Chrom History"});
        ASSERT_TRUE(fx::addFillingTrigger(fx::chromeHistoryPath(), "visits"));
        ASSERT_TRUE(fx::fillDisk(fx::chromeDefault()));
        delegate->window()->resize(delegate->window()->minimumSize());
        removeFromHome();

        const QString why = BrowserScreenText::localized("it would have grown, or its disk is full");
        QLabel *notice = screen()->scanProgressVC()->storeNotice();
        EXPECT_TRUE(notice->isVisibleTo(screen()->scanProgressVC()));
        EXPECT_TRUE(plainText(notice).contains(why)) << qPrintable(plainText(notice));
        if (code == "en")
            EXPECT_TRUE(plainText(notice).contains("Chrome history could not be cleaned: it would have grown, or its disk is full"))
                << qPrintable(plainText(notice));
        else
            EXPECT_FALSE(plainText(notice).contains("could not be cleaned")) << qPrintable(plainText(notice));
        EXPECT_EQ(plainText(screen()->scanProgressVC()->resultTitleText()), BrowserScreenText::localized("Some items were not removed"));
        TextFit::expectFitsWhenSettled(delegate->window(), "privacy-uncleaned-store, " + code);
        saveScreenshot("privacy-uncleaned-store-" + code + ".png");

        click(screen()->showLogButton());
        ASSERT_TRUE(waitFor([this] { return screen()->page() == BrowserViewController::LogFace && !screen()->isAniming(); }));
        const CleanDataList lines = screen()->cleanReportVC()->datas();
        bool seen = false;
        for (qsizetype row = 0; row < lines.size(); ++row) {
            if (lines.at(row)->obj().toString() != "History")
                continue;
            seen = true;
            EXPECT_EQ(screen()->cleanReportVC()->listView()->statusImageName(row), "check-problem");
            EXPECT_EQ(screen()->cleanReportVC()->listView()->detailText(row), why);
        }
        EXPECT_TRUE(seen);
        TextFit::expectFitsWhenSettled(delegate->window(), "privacy-uncleaned-store-log, " + code);
        saveScreenshot("privacy-uncleaned-store-log-" + code + ".png");
        painter.expectNone("privacy-uncleaned-store");
    }
};

} // namespace

TEST_F(PrivacyUncleanedStore, English)
{
    walk("en");
}

TEST_F(PrivacyUncleanedStore, Japanese)
{
    walk("ja");
}

TEST_F(PrivacyUncleanedStore, SimplifiedChinese)
{
    walk("zh-Hans");
}
