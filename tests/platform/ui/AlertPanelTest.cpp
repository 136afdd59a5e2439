/*
 * Drives AlertPanel both through the real message box and through a responder that answers in its
 * place. A blocking run needs its clicks or keys queued beforehand, whereas a sheet returns at
 * once and is answered afterwards through a callback. Answers come back as the button's index in
 * the request plus the state of the suppression box.
 */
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
    // The responder is set on the class and not on an object, so one left in place would answer
    // the alerts of later tests and no real box would show.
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

    // Gives the first visible message box among the top-level widgets, or null when none is up.
    // Tests must therefore close their boxes, or a later search could find the wrong one.
    static QMessageBox *shownBox()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                return box;
        }
        return nullptr;
    }

    // Compares the text as the button holds it, so a title with an ampersand has to be asked for
    // in its doubled form.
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
    // Queued before run(), which does not return until the box is answered. The timer fires inside
    // the box's own event loop, when the box is already visible.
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
    // "NO" is the second title in the request, hence index 1.
    EXPECT_EQ(result.buttonIndex, 1);
    EXPECT_TRUE(result.suppressed);
}

TEST_F(AlertPanelTest, EscapeAnswersTheLastButtonAndReturnTheFirst)
{
    // Escape picks the last button, index 1 of two, and Return in the second round picks index 0.
    // Neither touches the suppression box.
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
    // No answer may arrive during runSheet itself, since a caller can still be setting up what the
    // callback uses.
    EXPECT_FALSE(answered);
    QMessageBox *box = shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    QTest::mouseClick(buttonTitled(box, "YES"), Qt::LeftButton);
    // The callback has run by the time the click returns; no further events are processed in
    // between.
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
    // Even a responder's ready answer waits for the event loop, so callers see the same order as
    // with a real sheet. The request, in contrast, has already reached the responder.
    EXPECT_FALSE(answered);
    QCoreApplication::processEvents();
    EXPECT_TRUE(answered);
    EXPECT_EQ(got.buttonIndex, 1);
    EXPECT_TRUE(got.suppressed);
    EXPECT_EQ(shownBox(), nullptr);
}

TEST_F(AlertPanelTest, SheetTakesTheAskedSizeCentredOnTheWindow)
{
    QWidget window;
    window.setGeometry(100, 80, 880, 600);
    window.show();
    AlertRequest request = ignoreRequest();
    request.windowSize = AlertPanel::sheetSize();
    ASSERT_EQ(request.windowSize, QSize(420, 153));
    // An empty callback is allowed for a sheet whose answer nobody needs.
    AlertPanel::runSheet(&window, request, {});
    QMessageBox *box = shownBox();
    ASSERT_NE(box, nullptr);
    // The size is given once the box has shown.
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->width() >= 420; }, 5000)) << box->width();
    // Never smaller than its texts need; exactly the asked size when they fit.
    EXPECT_GE(box->width(), 420);
    EXPECT_GE(box->height(), 153);
    EXPECT_EQ(box->width(), 420);
    const QPoint centre = box->geometry().center();
    // Two pixels of slack allow for rounding when the centre of an even-sized rectangle is taken.
    EXPECT_NEAR(centre.x(), window.geometry().center().x(), 2);
    EXPECT_NEAR(centre.y(), window.geometry().center().y(), 2);
    // Answers the sheet so that it is not still showing when the window goes out of scope.
    QTest::keyClick(box, Qt::Key_Escape);
}

TEST_F(AlertPanelTest, AnAmpersandInAButtonTitleIsText)
{
    AlertRequest request = ignoreRequest();
    request.buttons = QStringList{"Save & Quit", "NO"};
    request.suppressionText = "Ask & tell";
    QTimer::singleShot(0, [] {
        QMessageBox *box = shownBox();
        ASSERT_NE(box, nullptr);
        // Qt reads a single ampersand in a button text as the mark of a shortcut letter. The panel
        // doubles it, so "Save & Quit" is held as "Save && Quit", is drawn with one ampersand and
        // gets no mnemonic.
        QPushButton *save = buttonTitled(box, "Save && Quit");
        ASSERT_NE(save, nullptr);
        EXPECT_TRUE(QKeySequence::mnemonic(save->text()).isEmpty());
        EXPECT_EQ(box->checkBox()->text(), "Ask && tell");
        QTest::mouseClick(save, Qt::LeftButton);
    });
    EXPECT_EQ(AlertPanel::run(nullptr, request).buttonIndex, 0);
}

} // namespace
