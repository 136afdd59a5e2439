#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/ui/OpenPanel.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "uninstaller/SystemRoot.h"
#include "uninstaller/ui/AppSelectViewController.h"

// The uninstaller's "Add" panel is the real dialog here, not the test
// responder: bundles are folders on this system and must be choosable.
namespace {

class ChooseApplicationsPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OpenPanel::setResponder(nullptr);
        root = TestEnvironment::root() + "/panel-system";
        applications = root + "/Applications";
        TestFiles::write(applications + "/Foo.app/Contents/Info.plist", "<plist/>");
        TestFiles::write(applications + "/Plain/readme.txt", "x");
        SystemRoot::setOverride(root);
    }
    void TearDown() override { SystemRoot::setOverride(QString()); }

    // Selects the entry in the real dialog once it is up and presses the
    // confirm button as a person would; a dialog still open afterwards is
    // reported through `stillOpenIn` and then cancelled.
    static void chooseWhenShown(const QString &path, QString *stillOpenIn)
    {
        QTimer::singleShot(0, [path, stillOpenIn] {
            QPointer<QFileDialog> dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->selectFile(path);
            auto *box = dialog->findChild<QDialogButtonBox *>();
            ASSERT_NE(box, nullptr);
            QPushButton *button = box->button(QDialogButtonBox::Open);
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
            QTimer::singleShot(0, [dialog, stillOpenIn] {
                if (dialog && dialog->isVisible()) {
                    *stillOpenIn = QDir(dialog->directory()).absolutePath();
                    dialog->reject();
                }
            });
        });
    }

    QString root;
    QString applications;
};

TEST_F(ChooseApplicationsPanelTest, ABundleFolderIsChosenAndAPlainFolderOpened)
{
    QString stillOpenIn;
    chooseWhenShown(applications + "/Foo.app", &stillOpenIn);
    EXPECT_EQ(AppSelectViewController::chooseApplications(nullptr), QStringList{applications + "/Foo.app"});
    EXPECT_TRUE(stillOpenIn.isEmpty()) << "the panel stepped into the bundle: " << stillOpenIn.toStdString();

    stillOpenIn.clear();
    chooseWhenShown(applications + "/Plain", &stillOpenIn);
    EXPECT_TRUE(AppSelectViewController::chooseApplications(nullptr).isEmpty());
    EXPECT_EQ(stillOpenIn.toStdString(), (applications + "/Plain").toStdString()) << "a plain folder is opened, not chosen";
}

} // namespace
