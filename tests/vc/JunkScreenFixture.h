#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "platform/FileRemover.h"
#include "platform/NotificationCenter.h"
#include "platform/UserNotifier.h"
#include "public/ui/ImageButton.h"
#include "vc/AppDelegate.h"

class FileItemCell;
class SystemClearViewController;
class SystemDetailFileViewController;
class SystemDetailViewController;

// Keeps every user notification instead of showing it.
struct NotificationRecorder : UserNotifier
{
    void deliver(const QString &title, const QString &text) override { delivered.append({title, text}); }
    QList<QPair<QString, QString>> delivered;
};

// A remover that refuses the paths it is given and removes everything else
// as the real one does.
struct RefusingRemover : FileRemover
{
    bool removeItem(const QString &path) override
    {
        if (refused.contains(path))
            return false;
        return FileRemover::removeItem(path);
    }
    QStringList refused;
};

// The running application over a fixture home: the application delegate
// with its main window, home-folder access granted, and the system junk
// screen in front. Tests drive it with the mouse and wait for the screens to
// settle; nothing is faked but the notifications shown to the user, the
// answers of alerts and open panels, and, where a test says so, the remover.
class JunkScreenTest : public ::testing::Test
{
public:
    // Junk found under the fixture home, by relative path and size.
    static const QList<QPair<QString, qint64>> &junkFiles();
    // Files outside every junk folder.
    static const QStringList &keptFiles();
    static QString homePath(const QString &relative);
    static void makeFile(const QString &relative, qint64 size);
    static qint64 junkTotal();

protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application with access granted and the junk screen shown,
    // its first-use guide dismissed as a person would unless keepGuide is set.
    void launch(bool granted = true);
    SystemClearViewController *screen() const;
    SystemDetailViewController *categoryList() const;
    SystemDetailFileViewController *shownPane() const;

    // A person's click in the middle of a visible button.
    static void click(QWidget *button);
    static bool waitFor(const std::function<bool()> &condition, int ms = 15000);
    // Clicks SCAN and waits for the results.
    void scanToResults();
    // Opens the category list from the results and waits for the slide to end.
    void openCategoryList();
    // Waits until the page has finished its clean and shows the clean's result.
    void waitForCleanEnd();
    void saveScreenshot(const QString &name) const;

    // A category's file list, through its model and its one hover cell.
    // The names of its rows, top down; the row of a name, -1 without one.
    static QStringList shownNames(SystemDetailFileViewController *pane);
    static int rowNamed(SystemDetailFileViewController *pane, const QString &name);
    static bool rowChecked(SystemDetailFileViewController *pane, int row);
    // Moves the pointer onto the row as a person would; the cell now over it.
    static FileItemCell *hoverRow(SystemDetailFileViewController *pane, int row);
    // A person's click on the row's check box.
    static void clickRowBox(SystemDetailFileViewController *pane, int row);

    bool keepGuide = false;
    std::unique_ptr<AppDelegate> delegate;
    NotificationRecorder notifier;
    QObject observer;
    QList<Notification> posted;
};
