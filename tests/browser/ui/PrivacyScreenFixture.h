#pragma once

#include <QStringList>
#include <QVariantList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "platform/UserNotifier.h"
#include "platform/ui/AlertPanel.h"
#include "vc/AppDelegate.h"

class BrowserViewController;
class QLabel;
class BrowserDetailFileViewController;

// The running application over a home holding Safari, Chrome and Firefox
// stores (cookies, history, top sites, caches, sessions), with no browser
// running. Tests open the privacy tool from the tool list and drive it with
// the mouse; only the open panel, the alerts and the list of running
// programs answer in the user's place.
class PrivacyScreenTest : public ::testing::Test
{
public:
    static QString home(const QString &relative);
    // Fills every store; the keep list holds only "kept.org".
    static void writeEveryStore();

protected:
    void SetUp() override;
    void TearDown() override;

    void launch(bool granted = true);
    BrowserViewController *screen() const;
    // Clicks SCAN and waits for the scanned state.
    void scan();
    // Opens the results from "Detailed Results".
    void openResults();
    // Selects the group's row in the results and answers its item list.
    BrowserDetailFileViewController *showGroup(const QString &group);
    // Fills every store, launches and scans, then checks only the Chrome
    // cookies of that domain and the whole modules named.
    void scanAndCheckOnly(const QString &chromeCookie, const QStringList &modules);
    // REMOVE on the home panel, then waits for the done panel.
    void removeFromHome();

    static void click(QWidget *control);
    // A label's text as read, without its markup.
    static QString plainText(const QLabel *label);
    static bool waitFor(const std::function<bool()> &condition, int ms = 20000);
    void saveScreenshot(const QString &name) const;

    class RecordingNotifier : public UserNotifier
    {
    public:
        void deliver(const QString &title, const QString &text) override { texts << title + QLatin1Char('|') + text; }
        QStringList texts;
    };

    std::unique_ptr<AppDelegate> delegate;
    QObject observer;
    RecordingNotifier notifier;
    QStringList panelAnswer;
    int chooserOpened = 0;
    QVariantList scanFinished;
    QVariantList cleanFinished;
    QVariantList fileSelected;
};
