#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ui/AlertPanel.h"

namespace {

class AlertPanelTest : public ::testing::Test
{
protected:
    void TearDown() override { AlertPanel::setResponder(nullptr); }

    static AlertRequest ignoreRequest()
    {
        AlertRequest request;
        request.messageText = "A project is added to the ignore list";
        request.buttons = QStringList{"YES", "NO"};
        request.showsSuppressionButton = true;
        request.suppressionText = "Do not show this warning again";
        return request;
    }

    static QMessageBox *shownBox()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                return box;
        }
        return nullptr;
    }

    static QPushButton *buttonTitled(QMessageBox *box, const QString &title)
    {
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == title)
                return qobject_cast<QPushButton *>(button);
        }
        return nullptr;
    }
};

TEST_F(AlertPanelTest, RealAlertReportsTheButtonAndTheSuppressionBox)
{
    QTimer::singleShot(0, [] {
        QMessageBox *box = shownBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "A project is added to the ignore list");
        ASSERT_NE(box->checkBox(), nullptr);
        EXPECT_EQ(box->checkBox()->text(), "Do not show this warning again");
        QTest::mouseClick(box->checkBox(), Qt::LeftButton);
        QTest::mouseClick(buttonTitled(box, "NO"), Qt::LeftButton);
    });
    const AlertResult result = AlertPanel::run(nullptr, ignoreRequest());
    EXPECT_EQ(result.buttonIndex, 1);
    EXPECT_TRUE(result.suppressed);
}

TEST_F(AlertPanelTest, EscapeAnswersTheLastButtonAndReturnTheFirst)
{
    QTimer::singleShot(0, [] { QTest::keyClick(shownBox(), Qt::Key_Escape); });
    EXPECT_EQ(AlertPanel::run(nullptr, ignoreRequest()).buttonIndex, 1);

    QTimer::singleShot(0, [] { QTest::keyClick(shownBox(), Qt::Key_Return); });
    const AlertResult result = AlertPanel::run(nullptr, ignoreRequest());
    EXPECT_EQ(result.buttonIndex, 0);
    EXPECT_FALSE(result.suppressed);
}

TEST_F(AlertPanelTest, SheetAnswersAfterItReturns)
{
    QWidget window;
    window.show();
    bool answered = false;
    AlertResult got;
    AlertPanel::runSheet(&window, ignoreRequest(), [&](const AlertResult &result) {
        answered = true;
        got = result;
    });
    EXPECT_FALSE(answered);
    QMessageBox *box = shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    QTest::mouseClick(buttonTitled(box, "YES"), Qt::LeftButton);
    EXPECT_TRUE(answered);
    EXPECT_EQ(got.buttonIndex, 0);
}

TEST_F(AlertPanelTest, ResponderAnswersSheetsLaterToo)
{
    AlertRequest asked;
    AlertPanel::setResponder([&](const AlertRequest &request) {
        asked = request;
        return AlertResult{1, true};
    });
    bool answered = false;
    AlertResult got;
    AlertPanel::runSheet(nullptr, ignoreRequest(), [&](const AlertResult &result) {
        answered = true;
        got = result;
    });
    EXPECT_EQ(asked.buttons, (QStringList{"YES", "NO"}));
    EXPECT_FALSE(answered);
    QCoreApplication::processEvents();
    EXPECT_TRUE(answered);
    EXPECT_EQ(got.buttonIndex, 1);
    EXPECT_TRUE(got.suppressed);
    EXPECT_EQ(shownBox(), nullptr);
}

} // namespace
