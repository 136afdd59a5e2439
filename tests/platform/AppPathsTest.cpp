/*
 * Checks where documents, resources and helper programs are looked up, and that a notifier can be
 * replaced. The helper folder override and the notifier instance are shared by the whole process,
 * so each test that sets one puts it back before it ends.
 */
#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "platform/AppPaths.h"
#include "platform/UserNotifier.h"
#include "support/TestEnvironment.h"

TEST(AppPaths, DocumentsLiveInMoravelsDataFolderAndAreMadeOnDemand)
{
    const QString expected = TestEnvironment::home() + "/.local/share/Moravel/Documents";
    // This call comes before the folder check because it is what creates the folder.
    EXPECT_EQ(AppPaths::documentsPath(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    EXPECT_EQ(AppPaths::resourcePath("Language.plist"), ":/Language.plist");
    // A leading slash in the name does not become a second one in the result.
    EXPECT_EQ(AppPaths::resourcePath("/keepCookie.plist"), ":/keepCookie.plist");
}

TEST(AppPaths, HelpersLiveBesideTheExecutableUnlessATestSaysOtherwise)
{
    EXPECT_EQ(AppPaths::helperExecutablePath("Purgewell"), QCoreApplication::applicationDirPath() + "/Purgewell");
    AppPaths::setHelperDirectoryOverride("/opt/helpers");
    EXPECT_EQ(AppPaths::helperExecutablePath("purgelite"), "/opt/helpers/purgelite");
    // A null string ends the override.
    AppPaths::setHelperDirectoryOverride(QString());
}

namespace {
struct RecordingNotifier : UserNotifier
{
    QStringList seen;
    void deliver(const QString &title, const QString &text) override { seen << title + "|" + text; }
};
} // namespace

TEST(UserNotifier, ATestNotifierReceivesWhatIsDelivered)
{
    RecordingNotifier recorder;
    UserNotifier::setInstance(&recorder);
    UserNotifier::instance().deliver("Scan Completed", "12 MB junk files can be cleaned");
    UserNotifier::setInstance(nullptr);
    // Sent after the recorder was taken out, so it must not appear in the list below.
    UserNotifier::instance().deliver("Scan Completed", "to the console log");
    EXPECT_EQ(recorder.seen, QStringList{"Scan Completed|12 MB junk files can be cleaned"});
}
