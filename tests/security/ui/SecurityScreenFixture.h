#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotifier.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/ui/ImageButton.h"
#include "security/VirtualScan.h"
#include "security/ui/SecurityViewController.h"
#include "security/ui/VirDetailViewController.h"
#include "security/ui/VirFindingList.h"
#include "security/ui/VirScanTypeViewController.h"
#include "shell/ToolCatalog.h"
#include "support/LaunchState.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/VirusTestRecord.h"
#include "vc/AppDelegate.h"
#include "vc/window/MainMenu.h"
#include "vc/window/MainWindow.h"

// The running application over a fixture home with the virus scan in front
// (Tools > System Security). The signature list is written at test time:
// the test text as a virus, and two byte patterns named as malware and as
// spyware. Nothing is faked but the panels' and alerts' answers.
class SecurityScreenTest : public ::testing::Test
{
protected:
    // The slash is added here, so the relative path is given without a leading one.
    static QString home(const QString &relative) { return TestEnvironment::home() + QLatin1Char('/') + relative; }
    // The 28 bytes of the signature pattern and 200 of filler, 228 in all; the removal test adds
    // this size to its expected total.
    static QByteArray malwareBytes() { return QByteArray("MORAVEL-TEST-MALWARE-PATTERN") + QByteArray(200, 'm'); }
    static QByteArray spywareBytes() { return QByteArray("MORAVEL-TEST-SPY-PATTERN") + QByteArray(300, 's'); }
    static QString virusFile() { return home("Documents/eicar.com"); }
    static QString malwareFile() { return home("Downloads/installer.bin"); }
    static QString spywareFile() { return home("Desktop/helper.bin"); }
    static QString cleanFile() { return home("Documents/notes.txt"); }

    void SetUp() override
    {
        LaunchState::reset();
        const QString record = TestEnvironment::home() + QStringLiteral("/CV.data");
        VirusTestRecord::write(record,
            {{QStringLiteral("OSX.Malware.Test"), QByteArray("MORAVEL-TEST-MALWARE-PATTERN"), 0},
                {QStringLiteral("OSX.Expl.Test"), QByteArray("MORAVEL-TEST-SPY-PATTERN"), 0},
                {QStringLiteral("Eicar-Test-Signature"), VirusTestRecord::eicarText().left(40), 0}},
            {});
        VirtualScan::shareVirtualScan().setSignaturePath(record);
        // Reports success without opening anything, so a test starts no other program.
        Workspace::setOpener([](const QUrl &) { return true; });
        // Keeps the alert's text for the test to check and answers at once, so no test waits for a
        // person. The closure holds this fixture, which is why TearDown takes the responder out
        // again.
        AlertPanel::setResponder([this](const AlertRequest &request) {
            alerts.append(request.informativeText);
            return AlertResult{0, false};
        });
    }

    void TearDown() override
    {
        // Queued jobs get up to 20 s to end while the application they work for still exists;
        // destroying the delegate comes after.
        Dispatch::globalQueue()->waitForDone(20000);
        delegate.reset();
        // The responders may refer to the fixture or to a test's local variables, so none may stay
        // installed for the next test.
        OpenPanel::setResponder(nullptr);
        AlertPanel::setResponder(nullptr);
        Workspace::setOpener(nullptr);
    }

    // The four files lie in Documents, Downloads and Desktop, which are among the folders of a
    // Home Scan, so one scan reaches them all.
    static void plantInfected()
    {
        TestFiles::write(virusFile(), VirusTestRecord::eicarText());
        TestFiles::write(malwareFile(), malwareBytes());
        TestFiles::write(spywareFile(), spywareBytes());
        TestFiles::write(cleanFile(), "nothing to see");
    }

    void launch()
    {
        // The stored bookmark is the grant for the home folder. It must be there before a Home
        // Scan is chosen, otherwise the screen asks for the folder with an open panel.
        UserDefaults::standard().setValue(QStringLiteral("searchLocationKey"), Bookmark::create(TestEnvironment::home()));
        delegate = std::make_unique<AppDelegate>();
        delegate->setTerminator([] {});
        delegate->applicationDidFinishLaunching();
        // Waits for the start-up work in the background first, then delivers the events it posted
        // to this thread.
        Dispatch::globalQueue()->waitForDone(10000);
        QCoreApplication::processEvents();
        // Tools > System Security.
        delegate->menu()->virusScanItem->trigger();
        QCoreApplication::processEvents();
        ASSERT_NE(screen(), nullptr);
        ASSERT_EQ(delegate->currentVC(), screen());
        // The first-run guide, dismissed as a person would unless kept.
        if (!keepGuide && screen()->guideButton() && screen()->guideButton()->isVisible()) {
            click(screen()->guideButton());
            ASSERT_TRUE(waitFor([this] { return !screen()->guideVC(); }, 3000)) << "the guide never went";
        }
    }

    SecurityViewController *screen() const { return qobject_cast<SecurityViewController *>(delegate->securityVC()); }
    VirDetailViewController *detail() const { return screen()->detailVC(); }
    VirFindingList *list() const { return detail()->list(); }
    static VirtualScan &engine() { return VirtualScan::shareVirtualScan(); }

    // The assertions make sure the click is one a person could make. A failed one leaves just this
    // helper, and the calling test goes on.
    static void click(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << "a hidden control cannot be clicked";
        ASSERT_TRUE(button->isEnabled()) << "a disabled control cannot be clicked";
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QCoreApplication::processEvents();
    }
    // A click on a finding's check box, where the row paints it.
    void clickCheck(int row) const
    {
        ASSERT_GE(row, 0);
        ASSERT_LT(row, list()->count());
        ASSERT_TRUE(list()->isVisible()) << "a hidden list cannot be clicked";
        // Scrolling comes before checkRect, because the box's place in the viewport changes with
        // the scroll position.
        list()->scrollTo(list()->model()->index(row, 0));
        const QRect box = list()->checkRect(row);
        ASSERT_TRUE(list()->viewport()->rect().contains(box)) << "the check box is out of sight";
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
        QCoreApplication::processEvents();
    }
    // Events are processed during the wait, so the screen can go on working. The result is false
    // when the time runs out.
    static bool waitFor(const std::function<bool()> &condition, int ms = 30000) { return QTest::qWaitFor(condition, ms); }

    // Row 0 is Home Scan and row 1 is Custom Scan.
    void chooseType(int row)
    {
        QWidget *cell = screen()->typeVC()->rowView(row);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->isVisible());
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(cell->width() / 2, cell->height() / 2));
        QCoreApplication::processEvents();
    }

    void waitForReport()
    {
        // Both conditions are needed: isDoing() is also false before a scan has begun, and the
        // page has to be in front before it is read.
        ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->reportParentView()->isVisible(); }))
            << "the report never came";
    }
    void waitForRemoved()
    {
        ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->theadView()->isVisible(); })) << "the removal never ended";
    }
    void openDetail()
    {
        click(screen()->detailButton());
        ASSERT_EQ(screen()->currentPage(), screen()->detailParentView());
    }
    // The finding's row in the list, -1 when it is not listed.
    int rowOf(const QString &path) const
    {
        // The list shows the findings in the engine's order, so an index here is a row there,
        // until the next sort or removal.
        const ScaneOuputObjectList virs = engine().virs();
        for (int row = 0; row < virs.size(); ++row) {
            if (virs.at(row)->path() == path)
                return row;
        }
        return -1;
    }
    void saveScreenshot(const QString &name) const { Screenshot::save(delegate->window(), name); }

    std::unique_ptr<AppDelegate> delegate;
    // Set before launch() by tests that need the guide to stay.
    bool keepGuide = false;
    QStringList alerts;
};
