#pragma once

#include <QStringList>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "platform/FileRemover.h"
#include "platform/UserNotifier.h"
#include "platform/ui/AlertPanel.h"
#include "vc/AppDelegate.h"

class OldDetailFileViewController;
class OldFileCell;

class OldViewController;

// The running application over a home whose Downloads folder holds three
// large files of different ages and kinds and one small one, home-folder
// access granted. Tests open the large and old page from the tool list and
// drive it with the mouse; only the open and alert panels answer in the
// user's place.
class OldScreenTest : public ::testing::Test
{
public:
    static QString home(const QString &relative);

protected:
    void SetUp() override;
    void TearDown() override;

    void launch();
    OldViewController *screen() const;
    // Clicks SCAN and waits for the result band.
    void scan();
    // Opens the results page from the DETAIL button.
    void openResults();
    // Ticks the file of that name in the results' file pane (any bucket).
    void check(const QString &name);
    // REMOVE, then waits for the done panel.
    void removeChecked();

    static void click(QWidget *control);
    // Clicks the check box of a line of the file pane, scrolled into view.
    static void clickBox(OldDetailFileViewController *pane, int row);
    // Moves the mouse from outside the list onto a line; returns its live hover widget.
    static OldFileCell *hoverRow(OldDetailFileViewController *pane, int row);
    // Waits until a page sliding in stands in place.
    static void settle(QWidget *inside);
    static bool waitFor(const std::function<bool()> &condition, int ms = 20000);
    void saveScreenshot(const QString &name) const;

    // What the user notifications said.
    class RecordingNotifier : public UserNotifier
    {
    public:
        void deliver(const QString &title, const QString &text) override { texts << title + QLatin1Char('|') + text; }
        QStringList texts;
    };

    // Holds the first move to the Trash until the test lets it go, so a
    // removal can be looked at (or stopped) while it runs.
    class GatedRemover : public FileRemover
    {
    public:
        bool moveToTrash(const QString &path, QString *trashed) override;
        std::atomic<int> calls{0};
        std::atomic<bool> released{false};
    };

    std::unique_ptr<AppDelegate> delegate;
    QObject observer;
    RecordingNotifier notifier;
    QList<AlertRequest> alerts;
    AlertResult answer{0, false};
    int chooserOpened = 0;
    QList<QVariant> scanFinishedFor;
    QList<QVariant> cleanFinished;
};
