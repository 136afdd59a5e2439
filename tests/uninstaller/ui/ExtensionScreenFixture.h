#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "platform/RunningApplications.h"
#include "support/TextPrinter.h"
#include "uninstaller/AppItem.h"
#include "vc/AppDelegate.h"

class CustomTableCellView;
class ExtensionDetailFileViewController;
class ExtensionShowVC;
class ExtensionViewController;

// The running application over a fixture home holding add-ons of every kind,
// the extensions tool in front. Nothing is faked but the list of running
// programs and the desktop's file manager.
class ExtensionScreenTest : public ::testing::Test
{
public:
    static QString home();
    static QString homePath(const QString &relative);
    static QString chromeProfile();
    static QString firefoxProfile();
    // Planted add-ons.
    static QString safariExtension();
    static QString chromeAlpha();
    static QString chromeBeta();
    // Beta's second row.
    static QString chromeBetaCache();
    static QString firefoxFolder();
    static QString firefoxArchive();
    static QString widget();
    static QString plugin();
    static QString preferencePane();
    // Files no removal may touch.
    static QStringList unrelatedFiles();

    // Plants every kind: one Safari extension, Chrome's Alpha and Beta (Beta
    // with a cache row), a Firefox profile with an unpacked add-on and an
    // archive, a widget, a plug-in and a preference pane.
    static void plantAll();
    static void plantSafari(const QString &name);
    static RunningApplication runningApp(qint64 pid, const QString &identifier);

protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application with the extensions tool shown.
    void launch();
    ExtensionViewController *screen() const;
    ExtensionShowVC *categories() const;
    ExtensionDetailFileViewController *pane() const;

    static void click(QWidget *button);
    static bool waitFor(const std::function<bool()> &condition, int ms = 20000);
    // SCAN and wait for the results.
    void scanToResults();
    // Chooses the kind in the category list.
    void chooseKind(int row);
    AppItemPtr itemNamed(const QString &name) const;
    CustomTableCellView *cellOfItem(const AppItemPtr &item) const;
    CustomTableCellView *cellOfRow(const SubAppFileObjPtr &row) const;
    // Clicks the check box of an item or a row in the shown pane.
    void checkItem(const AppItemPtr &item);
    void checkRow(const SubAppFileObjPtr &row);
    // REMOVE, then waits for the report.
    void removeToReport();
    QString summary() const;
    void saveScreenshot(const QString &name) const;

    std::unique_ptr<AppDelegate> delegate;
    QList<RunningApplication> running;
    QList<QUrl> opened;
};
