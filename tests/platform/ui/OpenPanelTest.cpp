/*
 * Drives OpenPanel through a responder and through the real file dialog. Since run blocks until
 * the dialog closes, each real-dialog test first queues what is to be done in it, then calls run
 * and checks the returned paths. A cancelled dialog gives an empty list.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/ui/OpenPanel.h"
#include "support/TestEnvironment.h"

namespace {

class OpenPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_base = TestEnvironment::root() + "/open-panel";
        QDir().mkpath(m_base + "/Folder");
        QFile file(m_base + "/note.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The responder is shared by all callers of the panel, so it is cleared for the tests that
    // need the real dialog.
    void TearDown() override { OpenPanel::setResponder(nullptr); }

    // Acts on the real dialog once it is up, as a person at the keyboard would.
    static void whenShown(std::function<void(QFileDialog *)> act)
    {
        // Must be queued before OpenPanel::run, whose event loop fires the timer. The action is
        // captured by value because whenShown has returned by then.
        QTimer::singleShot(0, [act] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
    }

    // Presses the confirm button.
    static void confirm(QFileDialog *dialog)
    {
        auto *box = dialog->findChild<QDialogButtonBox *>();
        ASSERT_NE(box, nullptr);
        QPushButton *button = box->button(QDialogButtonBox::Open);
        ASSERT_NE(button, nullptr);
        // A click on a disabled button does nothing, so without this check a dialog that waits for
        // a choice would look like one that refused it.
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QString m_base;
};

TEST_F(OpenPanelTest, ResponderAnswersInsteadOfTheDialogAndSeesTheOptions)
{
    OpenPanelOptions seen;
    OpenPanel::setResponder([&](const OpenPanelOptions &options) {
        seen = options;
        return QStringList{"/chosen"};
    });
    OpenPanelOptions options;
    options.canChooseFiles = false;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = true;
    options.directory = m_base;
    options.prompt = "Add";
    // The responder's list is returned as it is, although "/chosen" was not made by the fixture.
    EXPECT_EQ(OpenPanel::run(nullptr, options), QStringList{"/chosen"});
    EXPECT_FALSE(seen.canChooseFiles);
    EXPECT_TRUE(seen.canChooseDirectories);
    EXPECT_TRUE(seen.allowsMultipleSelection);
    EXPECT_EQ(seen.directory, m_base);
    EXPECT_EQ(seen.prompt, "Add");
}

TEST_F(OpenPanelTest, RealDialogConfirmsTheChosenFolder)
{
    OpenPanelOptions options;
    options.canChooseFiles = false;
    options.canChooseDirectories = true;
    options.directory = m_base;
    whenShown([this](QFileDialog *dialog) {
        // The dialog has to start in the folder from the options.
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), m_base);
        dialog->selectFile(m_base + "/Folder");
        confirm(dialog);
    });
    EXPECT_EQ(OpenPanel::run(nullptr, options), QStringList{m_base + "/Folder"});
}

TEST_F(OpenPanelTest, RealDialogCancelAnswersNothing)
{
    OpenPanelOptions options;
    options.directory = m_base;
    whenShown([](QFileDialog *dialog) { dialog->reject(); });
    EXPECT_TRUE(OpenPanel::run(nullptr, options).isEmpty());
}

TEST_F(OpenPanelTest, RealDialogWillNotConfirmWhatTheOptionsRefuse)
{
    OpenPanelOptions options;
    options.canChooseFiles = true;
    options.canChooseDirectories = true;
    options.directory = m_base;
    // Refuses the text file and would let the folder through, so the refusal below comes from this
    // filter and not from canChooseFiles.
    options.shouldEnable = [](const QString &path) { return !path.endsWith(".txt"); };
    bool stillOpen = false;
    whenShown([&](QFileDialog *dialog) {
        dialog->selectFile(m_base + "/note.txt");
        confirm(dialog);
        // Noted before the reject, which closes the dialog in any case. The empty result alone
        // could not tell a refused confirm from a cancelled dialog.
        stillOpen = dialog->isVisible();
        dialog->reject();
    });
    EXPECT_TRUE(OpenPanel::run(nullptr, options).isEmpty());
    EXPECT_TRUE(stillOpen);
}

TEST_F(OpenPanelTest, RealDialogTakesAFolderWhenFilesAndFoldersAreAllowed)
{
    OpenPanelOptions options;
    options.canChooseFiles = true;
    options.canChooseDirectories = true;
    options.directory = m_base;
    // With files allowed too, confirming a folder could simply step into it; here it must be
    // returned as the choice.
    whenShown([this](QFileDialog *dialog) {
        dialog->selectFile(m_base + "/Folder");
        confirm(dialog);
    });
    EXPECT_EQ(OpenPanel::run(nullptr, options), QStringList{m_base + "/Folder"});
}

TEST_F(OpenPanelTest, RealDialogConfirmsSeveralFoldersAtOnce)
{
    // Makes two folders in the base. The list is later expected to have exactly 2 rows, so
    // note.txt must not be listed when only folders can be chosen.
    QDir().mkpath(m_base + "/Other");
    OpenPanelOptions options;
    options.canChooseFiles = false;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = true;
    options.directory = m_base;
    whenShown([this](QFileDialog *dialog) {
        // "listView" is the object name inside Qt's own file dialog, so this works only while the
        // panel does not use a native one.
        auto *list = dialog->findChild<QListView *>("listView");
        ASSERT_NE(list, nullptr);
        // The folder model fills in on its own thread.
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
        for (const QString name : {"Folder", "Other"}) {
            // The search starts at the first row below the shown folder. With no match the list is
            // empty and value(0) gives an invalid index, caught on the next line.
            const QModelIndex index = list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole, name).value(0);
            ASSERT_TRUE(index.isValid());
            // Select adds to the selection; a flag that clears it first would leave only "Other"
            // chosen.
            list->selectionModel()->select(index, QItemSelectionModel::Select);
        }
        confirm(dialog);
    });
    QStringList chosen = OpenPanel::run(nullptr, options);
    // Sorted because the order in which the dialog reports several choices is not part of what is
    // checked.
    chosen.sort();
    EXPECT_EQ(chosen.join('|').toStdString(), (m_base + "/Folder|" + m_base + "/Other").toStdString());
}

} // namespace
