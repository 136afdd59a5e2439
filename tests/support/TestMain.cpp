#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include "support/FreshStateListener.h"
#include "support/TestEnvironment.h"

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    // Listing tests happens at build time, where there is no display and no home to spare.
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            listing = true;
    }
    if (listing)
        return RUN_ALL_TESTS();

    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir root(QDir::tempPath() + "/moravel-test-XXXXXX");
    if (!root.isValid())
        return 2;
    TestEnvironment::install(root.path());

    QApplication app(argc, argv);
    QApplication::setApplicationName("Moravel");
    QApplication::setOrganizationName("Moravel");
    // Every test starts from a clean process, whatever ran before it.
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStateListener);
    return RUN_ALL_TESTS();
}
