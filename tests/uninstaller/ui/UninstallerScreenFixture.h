#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "platform/RunningApplications.h"
#include "platform/UserNotifier.h"
#include "support/TextPrinter.h"
#include "uninstaller/AppItem.h"
#include "uninstaller/InstallerScaner.h"
#include "vc/AppDelegate.h"

class AppDetailFileViewController;
class AppDetailViewController;
class CustomTableCellView;
class UnistallViewController;

// Keeps every user notification instead of showing it.
struct UninstallerNotifications : UserNotifier
{
    void deliver(const QString &title, const QString &text) override { delivered.append({title, text}); }
    QList<QPair<QString, QString>> delivered;
};

// The running application over a fixture home with applications and their
// leftovers in home/Applications and a moved system root, the uninstaller in
// front. Nothing is faked but the answers of alerts and panels, the desktop's
// file manager, the notifications shown and the list of running programs.
class UninstallerScreenTest : public ::testing::Test
{
public:
    static QString home();
    static QString homePath(const QString &relative);
    static QString systemRoot();
    // The planted applications.
    static QString safari();
    static QString mySafe();
    static QString editor();
    // Editor's leftovers and what must stay.
    static QStringList editorLeftovers();
    static QString editorAgent();
    // An agent of Editor by its name whose program lies outside the bundle.
    static QString updaterAgent();
    static QString updaterProgram();
    static QString editorHelper();
    static QStringList unrelatedFiles();
    static QString bundleFor(const QString &name, const QString &identifier, int payload);

protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application with access granted (or not) and the uninstaller shown.
    void launch(bool granted = true);
    UnistallViewController *screen() const;
    AppDetailViewController *list() const;
    AppDetailFileViewController *files() const;

    static void click(QWidget *button);
    static bool waitFor(const std::function<bool()> &condition, int ms = 20000);
    // SCAN and wait for the list to slide in.
    void scanToList();
    // Selects the list row of the named application.
    void selectApp(const QString &name);
    qint64 rowOf(const QString &name) const;
    AppItemPtr itemNamed(const QString &name) const;
    CustomTableCellView *cellOfPath(const QString &path) const;
    // Waits until the result pane shows after a removal.
    void waitForResult();
    void saveScreenshot(const QString &name) const;

    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<InstallerScaner> installers;
    UninstallerNotifications notifier;
    QList<RunningApplication> running;
    QList<QUrl> opened;
    QList<bool> watcherSwitches;
    // Leaves the first-use guide up at launch.
    bool keepGuide = false;
};
