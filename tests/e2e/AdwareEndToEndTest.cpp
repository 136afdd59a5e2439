#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTreeWidgetItem>

#include "Adware/ui/AdwareScreenFixture.h"

// The real screens through the application delegate: Tools > Adware
// Cleanup, scan a home with a matching launch agent, Safari extension and
// Chrome extension, uncheck the Safari extension, remove from the results.
// What is left on the disk and in Chrome's settings is the proof.
class AdwareEndToEnd : public AdwareScreenTest
{
};

TEST_F(AdwareEndToEnd, ScanUncheckOneAndRemoveTheRest)
{
    plantAdware();
    launch();
    scanToSummary();
    openResults();
    const int nimbus = groupIndex("Nimbus");
    ASSERT_GE(nimbus, 0);
    detail()->selectRow(nimbus);
    DetailRightVC *right = detail()->rightVC();
    ASSERT_NE(right, nullptr);
    QStringList found;
    for (const AdwarePtr &finding : right->findings())
        found.append(finding->path());
    EXPECT_EQ(found, QStringList({safari(), chrome(), agent()}));

    right->rowItem(int(found.indexOf(safari())))->setCheckState(0, Qt::Unchecked);
    ASSERT_FALSE(findingAt(safari())->isCheck());
    click(screen()->removeButtonOnDetail());
    waitForRemovalEnd();

    EXPECT_TRUE(QFileInfo::exists(safari()));
    EXPECT_FALSE(QFileInfo::exists(chrome()));
    EXPECT_FALSE(QFileInfo::exists(agent()));
    EXPECT_FALSE(QFileInfo::exists(gloom()));
    EXPECT_TRUE(QFileInfo::exists(otherChrome()));
    const QJsonObject settings
        = QJsonDocument::fromJson(TestFiles::read(preferences())).object().value("extensions").toObject().value("settings").toObject();
    EXPECT_FALSE(settings.contains("aaaa"));
    EXPECT_TRUE(settings.contains("bbbb"));
    EXPECT_EQ(
        QJsonDocument::fromJson(TestFiles::read(preferences())).object().value("profile").toObject().value("name").toString(), "Person 1");
    // Nothing had to be left for the user.
    EXPECT_TRUE(screen()->uninstallProgressVC()->cannotObjs().isEmpty());

    click(screen()->uninstallProgressVC()->backButton());
    EXPECT_EQ(screen()->currentPage(), screen()->detailParentView());
    ASSERT_EQ(engine().count(), 1);
    EXPECT_EQ(engine().adwares().at(groupIndex("Nimbus"))->subObjects().first()->path(), safari());
}
