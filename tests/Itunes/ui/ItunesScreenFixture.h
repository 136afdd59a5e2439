#pragma once

#include <QList>
#include <QModelIndex>
#include <QPair>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "platform/FileRemover.h"
#include "platform/UserNotifier.h"
#include "public/ScaneOuputObject.h"
#include "vc/AppDelegate.h"

class OutlineRightVC;
class iTunesShowVC;
class iTunesViewController;

// The running application over a fixture home with the iTunes junk screen in
// front (Tools > iTunes Junk). The home holds two backups of one device, one
// broken backup, two application archives made at test time (one with its own
// icon), an updates folder, a broken download and the artwork cache. Nothing
// is faked but the notifications shown to the user, the answers of alerts
// and, where a test says so, the remover.
class ItunesScreenTest : public ::testing::Test
{
public:
    struct Recorder : UserNotifier
    {
        void deliver(const QString &title, const QString &text) override { delivered.append({title, text}); }
        QList<QPair<QString, QString>> delivered;
    };

    // A remover that refuses the given paths, or stops the clean at the first
    // removal, and otherwise removes as the real one does.
    struct ScriptedRemover : FileRemover
    {
        bool removeItem(const QString &path) override;
        QStringList refused;
        std::function<void()> before;
        // What left the disk, measured before each removal that happened.
        QStringList removed;
        qint64 removedBytes = 0;
    };

    static QString olderBackup();
    static QString newerBackup();
    static QString brokenBackup();
    static QString iconArchive();
    static QString plainArchive();
    static QString update();
    static QString download();
    static QString artwork();
    // Builds the fixture home; `empty` leaves every root empty.
    static void makeHome(bool empty = false);
    static qint64 sizeOnDisk(const QString &path);

protected:
    void SetUp() override;
    void TearDown() override;

    void launch();
    iTunesViewController *screen() const;
    iTunesShowVC *detail() const;
    // The shown pane of the detail page.
    OutlineRightVC *pane() const;
    // The item of the engine at this path, group members included.
    static ScaneOuputObjectPtr itemAt(const QString &path);

    static void click(QWidget *button);
    static bool waitFor(const std::function<bool()> &condition, int ms = 20000);
    void scanToSummary();
    void openDetail();
    void selectCategory(int module);
    // Moves the pointer onto the row, which then shows its path bar and buttons.
    static void hoverRow(OutlineRightVC *pane, const QModelIndex &row);
    // A row's box, as the list shows it and as a tick through the list's model sets it.
    static Qt::CheckState checkState(const QModelIndex &row);
    static void setCheckState(const QModelIndex &row, Qt::CheckState state);
    void waitForCleanEnd();
    // Pages slide in for 0.4 s.
    void waitForSlide();
    void saveScreenshot(const QString &name) const;

    std::unique_ptr<AppDelegate> delegate;
    Recorder notifier;
    ScriptedRemover remover;
};
