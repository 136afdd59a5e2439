#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PrivacyScreenFixture.h"
#include "browser/BroswerManager.h"
#include "browser/ui/BrowserScanProgressViewController.h"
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

// A store whose journal is a pipe is never read: the results page names
// it with that reason, never as a browser in use (no browser runs, so closing
// one could not help), Firefox's history as much as Chrome's. Each language's
// lines fit the window at its smallest size.
class PrivacyUnreadableStore : public PrivacyScreenTest
{
protected:
    void walk(const QString &code)
    {
        UserDefaults::standard().setValue("LanguageSetting", code);
        writeEveryStore();
        const QStringList pipes{fx::chromeHistoryPath() + "-journal", fx::firefoxProfile() + "/places.sqlite-journal"};
        for (const QString &pipe : pipes)
            ASSERT_EQ(::mkfifo(FileName::encode(pipe).constData(), 0600), 0);
        PainterWarnings painter;
        launch();
        delegate->window()->resize(delegate->window()->minimumSize());
        scan();

        QLabel *notice = screen()->scanProgressVC()->storeNotice();
        EXPECT_TRUE(notice->isVisibleTo(screen()->scanProgressVC()));
        if (code == "en") {
            // One line a store (the label's rich text reads its breaks as spaces).
            for (const char *line : {"Chrome history could not be read: its journal is not a regular file",
                     "Firefox history could not be read: its journal is not a regular file"})
                EXPECT_TRUE(plain(notice).contains(line)) << qPrintable(plain(notice));
        }
        EXPECT_FALSE(plain(notice).contains("in use")) << qPrintable(plain(notice));
        EXPECT_EQ(BroswerManager::shareBroswerManager().unreadableBrowsers(), (QStringList{"Chrome", "Firefox"}));
        TextFit::expectFitsWhenSettled(delegate->window(), "privacy unreadable store, " + code);
        saveScreenshot("privacy-unreadable-store-" + code + ".png");
        painter.expectNone("unreadable store");
        for (const QString &pipe : pipes)
            ::unlink(FileName::encode(pipe).constData());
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
