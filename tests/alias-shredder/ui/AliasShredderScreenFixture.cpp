/*
 * Drives the shredder and alias finder pages for the tests, through menu actions, mouse clicks and
 * direct controller calls. A test launches the application first, since the open helpers go
 * through the delegate's menu and return the page it then shows. The other helpers act on that
 * page and wait for its state to settle. A failed ASSERT in a void helper ends only that helper,
 * and the test body goes on.
 */
#include "AliasShredderScreenFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QTest>

#include "alias-shredder/ShredderFileAccess.h"
#include "alias-shredder/ui/AliasDetailViewController.h"
#include "alias-shredder/ui/AliasViewController.h"
#include "alias-shredder/ui/ShredderViewController.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "shell/ToolCatalog.h"
#include "support/TestEnvironment.h"
#include "support/ToolScreenTest.h"
#include "vc/window/MainMenu.h"

void AliasShredderScreenTest::TearDown()
{
    // Tests install the address of a local object, which is gone once the test body returns, so it
    // is cleared before the base teardown runs.
    ShredderFileAccess::setInstance(nullptr);
    JunkScreenTest::TearDown();
}

ShredderViewController *AliasShredderScreenTest::openShredder()
{
    delegate->menu()->item6->trigger();
    QCoreApplication::processEvents();
    auto *screen = qobject_cast<ShredderViewController *>(delegate->currentVC());
    EXPECT_NE(screen, nullptr);
    return screen;
}

AliasViewController *AliasShredderScreenTest::openAlias()
{
    delegate->menu()->aliasItem->trigger();
    QCoreApplication::processEvents();
    auto *screen = qobject_cast<AliasViewController *>(delegate->currentVC());
    EXPECT_NE(screen, nullptr);
    EXPECT_EQ(screen, delegate->aliasVC());
    return screen;
}

QString AliasShredderScreenTest::place(const QString &relative)
{
    // An existing folder is kept with its files, so repeated calls with one name share a folder.
    const QString path = TestEnvironment::home() + QLatin1Char('/') + relative;
    QDir().mkpath(path);
    return path;
}

QMessageBox *AliasShredderScreenTest::shownQuestion()
{
    return ToolScreenTest::shownAlert();
}

void AliasShredderScreenTest::answer(QMessageBox *box, int button, bool suppress)
{
    ASSERT_NE(box, nullptr);
    if (suppress) {
        ASSERT_NE(box->checkBox(), nullptr);
        box->checkBox()->setChecked(true);
    }
    // The button is found by role, so its place in buttons() does not matter: 0 accepts, any other
    // number rejects.
    const QMessageBox::ButtonRole role = button == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
    QAbstractButton *target = nullptr;
    for (QAbstractButton *candidate : box->buttons()) {
        if (box->buttonRole(candidate) == role)
            target = candidate;
    }
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton);
    QCoreApplication::processEvents();
}

bool AliasShredderScreenTest::waitForShredderEnd(ShredderViewController *screen, int ms)
{
    // isDoing() is also false before a run starts, so the Done button must show too. A timeout
    // returns false for the caller to assert.
    return waitFor([screen] { return !screen->isDoing() && screen->doneButton()->isVisible(); }, ms);
}

void AliasShredderScreenTest::scanToEnd(AliasViewController *screen)
{
    click(screen->scanButton());
    ASSERT_TRUE(waitFor([screen] { return !screen->isDoing() && screen->newRestartButton()->isVisible(); }));
}

void AliasShredderScreenTest::openResults(AliasViewController *screen)
{
    screen->enterDetailViewForScan();
    // detailVC() is tested for null before its visibility is read.
    ASSERT_TRUE(waitFor([screen] { return !screen->isAniming() && screen->detailVC() && screen->detailVC()->isVisible(); }));
}
