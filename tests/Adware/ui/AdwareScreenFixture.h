/*
 * Runs the real application object through simulated mouse clicks, with the process-wide services
 * it talks to replaced for the length of one test. SetUp puts the replacements in place before any
 * application object exists. A test then plants files and calls launch(), scanToSummary() and
 * openResults() in that order, because each helper starts from the page the one before it left.
 * Results are read straight from the shared scan engine, while notices, alerts and three
 * notifications are collected in lists to assert on. TearDown ends background work first and only
 * then takes the replacements out.
 */
#pragma once

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "Adware/AdwareScanner.h"
#include "Adware/AdwareTestHome.h"
#include "Adware/ui/AdwareShowVC.h"
#include "Adware/ui/AdwareViewController.h"
#include "Adware/ui/DetailRightVC.h"
#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/FileRemover.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotifier.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/ui/ImageButton.h"
#include "public/ui/SelectFilleViewController.h"
#include "shell/ToolCatalog.h"
#include "support/LaunchState.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "uninstaller/SystemRoot.h"
#include "vc/AppDelegate.h"
#include "vc/window/MainMenu.h"
#include "vc/window/MainWindow.h"

// The running application over a fixture home with the adware screen in
// front (Tools > Adware Cleanup). The definition list is written at test
// time: "Nimbus" matches a launch agent, a Safari extension and a Chrome
// extension (with its Preferences entry), "Gloom" a folder of its own. The
// application inventory is a complete test one; nothing else is faked but
// the user notifications and the alerts' and panels' answers.
class AdwareScreenTest : public ::testing::Test
{
public:
    struct Recorder : UserNotifier
    {
        void deliver(const QString &title, const QString &text) override { delivered.append({title, text}); }
        QList<QPair<QString, QString>> delivered;
    };
    // Refuses the given paths and otherwise removes as the real remover does.
    struct Refusing : FileRemover
    {
        // The match is on the exact path string: a file beneath a refused folder is not itself
        // refused. A refusal returns false and leaves the disk untouched.
        bool removeItem(const QString &path) override { return refused.contains(path) ? false : FileRemover::removeItem(path); }
        QStringList refused;
    };

protected:
    static QString home(const QString &relative) { return TestEnvironment::home() + QLatin1Char('/') + relative; }
    static QString agent() { return AdwareTestHome::userAgents() + QStringLiteral("/com.nimbus.agent.plist"); }
    static QString safari() { return SearchApplications::safariExtensionsFolder() + QStringLiteral("/NimbusSearch.safariextz"); }
    static QString chromeExtensions() { return AdwareTestHome::chromeProfile() + QStringLiteral("/Extensions"); }
    // aaaa and bbbb are also the keys under extensions.settings in the Preferences that
    // plantAdware() writes; that entry ties this folder to the name Nimbus Search.
    static QString chrome() { return chromeExtensions() + QStringLiteral("/aaaa"); }
    static QString otherChrome() { return chromeExtensions() + QStringLiteral("/bbbb"); }
    static QString preferences() { return AdwareTestHome::chromeProfile() + QStringLiteral("/Preferences"); }
    static QString gloom() { return home("Library/Application Support/Gloom"); }

    void SetUp() override
    {
        LaunchState::reset();
        QDir().mkpath(AdwareTestHome::systemRoot() + QStringLiteral("/Applications"));
        QDir().mkpath(AdwareTestHome::systemRoot() + QStringLiteral("/Library"));
        SystemRoot::setOverride(AdwareTestHome::systemRoot());
        const QString definitions = TestEnvironment::home() + QStringLiteral("/adware.plist");
        // The launch entry is a pattern: unescaped it reads com\.nimbus\..*, which the label
        // com.nimbus.agent fits. The path entry, with the tilde as the home folder, has to come to
        // the same folder as gloom().
        AdwareTestHome::writeDefinitions(definitions,
            {AdwareTestHome::record(
                 QStringLiteral("Nimbus"), {{"extensions", QVariantList{"nimbus"}}, {"launch", QVariantList{"com\\.nimbus\\..*"}}}),
                AdwareTestHome::record(QStringLiteral("Gloom"), {{"path", QVariantList{"~/Library/Application Support/Gloom"}}})});
        AdwareScanner::shareInstance()->setDefinitionPath(definitions);
        // The shared engine outlives the fixture and gets a bare pointer to its member, so
        // TearDown has to set it back to null.
        AdwareScanner::shareInstance()->setInventory(&inventory);
        UserNotifier::setInstance(&notifier);
        Workspace::setOpener([](const QUrl &) { return true; });
        // Answering at once keeps an alert from waiting for a user; its text is kept so that a
        // test can tell it was raised.
        AlertPanel::setResponder([this](const AlertRequest &request) {
            alerts.append(request.informativeText);
            return AlertResult{0, false};
        });
        NotificationCenter &center = NotificationCenter::defaultCenter();
        for (const char *name : {"Scan_finish_forOne", "ModuleRestart", "cleanFinishNotification"}) {
            // All three registrations carry the same observer object, so the one removeObserver()
            // call in TearDown ends them together.
            center.addObserver(&m_observer, QString::fromLatin1(name), [this](const Notification &note) {
                posted.append({note.name, note.object});
            });
        }
    }

    void TearDown() override
    {
        // The order matters: a worker still scanning could use the inventory or the screen, so the
        // scan is stopped and the queue drained, for up to 20 seconds, before either goes.
        AdwareScanner::shareInstance()->stopScan();
        Dispatch::globalQueue()->waitForDone(20000);
        NotificationCenter::defaultCenter().removeObserver(&m_observer);
        delegate.reset();
        AdwareScanner::shareInstance()->setInventory(nullptr);
        SystemRoot::setOverride(QString());
        FileRemover::setInstance(nullptr);
        UserNotifier::setInstance(nullptr);
        OpenPanel::setResponder(nullptr);
        AlertPanel::setResponder(nullptr);
        Workspace::setOpener(nullptr);
    }

    // Has to run before the scan. The bbbb extension and the profile entry match no definition;
    // otherChrome() is what a removal must leave in place.
    static void plantAdware()
    {
        AdwareTestHome::writeAgent(agent(), QStringLiteral("com.nimbus.agent"));
        TestFiles::write(safari(), QByteArray(3000, 's'));
        TestFiles::write(chrome() + QStringLiteral("/1.0/manifest.json"), QByteArray(2000, 'c'));
        TestFiles::write(otherChrome() + QStringLiteral("/1.0/manifest.json"), QByteArray(1000, 'o'));
        AdwareTestHome::writeJson(preferences(),
            QJsonObject{{"extensions",
                            QJsonObject{{"settings",
                                QJsonObject{{"aaaa", QJsonObject{{"manifest", QJsonObject{{"name", "Nimbus Search"}}}}},
                                    {"bbbb", QJsonObject{{"manifest", QJsonObject{{"name", "Other Friend"}}}}}}}}},
                {"profile", QJsonObject{{"name", "Person 1"}}}});
        TestFiles::write(gloom() + QStringLiteral("/data"), QByteArray(5000, 'g'));
    }

    void launch()
    {
        UserDefaults::standard().setValue(QStringLiteral("searchLocationKey"), Bookmark::create(TestEnvironment::home()));
        delegate = std::make_unique<AppDelegate>();
        // With an empty terminator, a quit request cannot end the test process.
        delegate->setTerminator([] {});
        delegate->applicationDidFinishLaunching();
        Dispatch::globalQueue()->waitForDone(10000);
        QCoreApplication::processEvents();
        // Tools > Adware Cleanup.
        delegate->menu()->adwareMenItem->trigger();
        QCoreApplication::processEvents();
        ASSERT_NE(screen(), nullptr);
        ASSERT_EQ(delegate->currentVC(), screen());
    }

    AdwareViewController *screen() const { return qobject_cast<AdwareViewController *>(delegate->getVC(100)); }
    AdwareShowVC *detail() const { return screen()->detailVC(); }
    static AdwareScanner &engine() { return *AdwareScanner::shareInstance(); }

    // isVisible() needs every parent shown too, so a button on a page that is not in front fails
    // here. The ASSERTs leave only this helper: a calling test runs on unless it checks
    // HasFatalFailure().
    static void click(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << "a hidden control cannot be clicked";
        ASSERT_TRUE(button->isEnabled()) << "a disabled control cannot be clicked";
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QCoreApplication::processEvents();
    }
    // Events are handled while it waits, so results sent to the main thread can arrive; false
    // means the time ran out.
    static bool waitFor(const std::function<bool()> &condition, int ms = 30000) { return QTest::qWaitFor(condition, ms); }

    void scanToSummary()
    {
        click(screen()->scanButton());
        ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->newRestartButton()->isVisible(); }))
            << "the scan never ended";
    }
    void openResults()
    {
        // Needs a scan that found something: after an empty one the detail button is hidden and
        // click() fails.
        click(screen()->selectFileVC()->detailButton());
        ASSERT_EQ(screen()->currentPage(), screen()->detailParentView());
        ASSERT_NE(detail(), nullptr);
    }
    void waitForRemovalEnd()
    {
        ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->cleanRestartButton()->isVisible(); }))
            << "the removal never ended";
    }
    // The group's index in the engine's results, -1 when absent.
    static int groupIndex(const QString &name)
    {
        // The index is also the row in the results list. Look it up again after a rescan rather
        // than keep it.
        const AdwareList groups = engine().adwares();
        for (int i = 0; i < groups.size(); ++i) {
            if (groups.at(i)->name() == name)
                return i;
        }
        return -1;
    }
    static AdwarePtr findingAt(const QString &path)
    {
        // Compares whole paths and reads the current results, so null after a removal means the
        // engine no longer lists the file.
        for (const AdwarePtr &group : engine().adwares()) {
            for (const AdwarePtr &finding : group->subObjects()) {
                if (finding->path() == path)
                    return finding;
            }
        }
        return nullptr;
    }
    int postedCount(const QString &name) const
    {
        int n = 0;
        for (const auto &entry : posted)
            n += entry.first == name ? 1 : 0;
        return n;
    }
    void saveScreenshot(const QString &name) const { Screenshot::save(delegate->window(), name); }

    // Null until launch(); screen() and detail() dereference it unchecked.
    std::unique_ptr<AppDelegate> delegate;
    AdwareTestHome::TestInventory inventory;
    Recorder notifier;
    QStringList alerts;
    QList<QPair<QString, QVariant>> posted;

private:
    QObject m_observer;
};
