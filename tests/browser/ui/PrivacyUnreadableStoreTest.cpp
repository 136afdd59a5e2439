#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PrivacyScreenFixture.h"
#include "browser/BroswerManager.h"
#include "browser/ui/BrowserScanProgressViewController.h"
#include "browser/ui/BrowserScreenText.h"
#include "browser/ui/BrowserViewController.h"
#include "platform/BrowserProcesses.h"
#include "platform/FileName.h"
#include "platform/UserDefaults.h"
#include "public/ui/WuzSheet.h"
#include "support/BrowserFixtures.h"
#include "support/PainterWarnings.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

namespace fx = BrowserFixtures;

namespace {

QString plain(QLabel *label)
{
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}

// A store that cannot be read is named on the results page with why, never
// as a browser in use (no browser runs, so closing one could not help):
// a journal that is a pipe (Firefox's history as much as Chrome's), or a
// History holding an address of 5 MB, far past what a browser writes and
// what any connection to an outside store reads. Each language's lines fit
// the window at its smallest size.
class PrivacyUnreadableStore : public PrivacyScreenTest
{
protected:
    // Scans and looks at the page; `lines` are the English lines it shows.
    void check(const QString &code, const QStringList &lines, const QStringList &browsers, const QString &shot)
    {
        PainterWarnings painter;
        launch();
        delegate->window()->resize(delegate->window()->minimumSize());
        scan();

        QLabel *notice = screen()->scanProgressVC()->storeNotice();
        EXPECT_TRUE(notice->isVisibleTo(screen()->scanProgressVC()));
        if (code == "en") {
            // One line a store (the label's rich text reads its breaks as spaces).
            for (const QString &line : lines)
                EXPECT_TRUE(plain(notice).contains(line)) << qPrintable(plain(notice));
        }
        EXPECT_FALSE(plain(notice).contains("in use")) << qPrintable(plain(notice));
        EXPECT_FALSE(plain(notice).contains(BrowserScreenText::localized("it is damaged"))) << qPrintable(plain(notice));
        EXPECT_EQ(BroswerManager::shareBroswerManager().unreadableBrowsers(), browsers);
        TextFit::expectFitsWhenSettled(delegate->window(), shot + ", " + code);
        saveScreenshot(shot + "-" + code + ".png");
        painter.expectNone(qPrintable(shot));
    }

    void walk(const QString &code)
    {
        UserDefaults::standard().setValue("LanguageSetting", code);
        writeEveryStore();
        const QStringList pipes{fx::chromeHistoryPath() + "-journal", fx::firefoxProfile() + "/places.sqlite-journal"};
        for (const QString &pipe : pipes)
            ASSERT_EQ(::mkfifo(FileName::encode(pipe).constData(), 0600), 0);
        check(code,
            {"Chrome history could not be read: its journal is not a regular file",
                "Firefox history could not be read: its journal is not a regular file"},
            {"Chrome", "Firefox"}, "privacy-unreadable-store");
        for (const QString &pipe : pipes)
            ::unlink(FileName::encode(pipe).constData());
    }

    void walkTooLarge(const QString &code)
    {
        UserDefaults::standard().setValue("LanguageSetting", code);
        writeEveryStore();
        ASSERT_TRUE(fx::execute(fx::chromeHistoryPath(), {QStringLiteral("UPDATE urls SET url = printf('%.*c', 5000000, 'x')")}));
        check(code, {"Chrome history could not be read: it holds far more than a browser writes"}, {"Chrome"}, "privacy-store-too-large");

        // A store the user may not read; the tests, run as root, meet that on one thread only.
        const auto line = [](SqliteDatabase::Reason reason) {
            return BrowserScreenText::unreadableStore({"Firefox", "history", reason, false});
        };
        EXPECT_NE(line(SqliteDatabase::Reason::Permission), line(SqliteDatabase::Reason::Damaged));
        if (code == "en")
            EXPECT_EQ(line(SqliteDatabase::Reason::Permission), "Firefox history could not be read: you have no permission to read it");
        else
            EXPECT_FALSE(line(SqliteDatabase::Reason::Permission).contains("permission"));
    }
};

} // namespace

TEST_F(PrivacyUnreadableStore, English)
{
    walk("en");
}

TEST_F(PrivacyUnreadableStore, Japanese)
{
    walk("ja");
}

TEST_F(PrivacyUnreadableStore, SimplifiedChinese)
{
    walk("zh-Hans");
}

TEST_F(PrivacyUnreadableStore, TooLargeInEnglish)
{
    walkTooLarge("en");
}

TEST_F(PrivacyUnreadableStore, TooLargeInJapanese)
{
    walkTooLarge("ja");
}

TEST_F(PrivacyUnreadableStore, TooLargeInSimplifiedChinese)
{
    walkTooLarge("zh-Hans");
}
