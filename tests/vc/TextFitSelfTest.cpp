#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "support/CaughtFailures.h"
#include "support/TextFit.h"

namespace {

const QString kText = QStringLiteral("A text far too long for a narrow label");

// A shown window holding one label of a fixed size.
struct OneLabel
{
    OneLabel(int width, int height, bool wrap = false)
    {
        window.resize(600, 400);
        label = new QLabel(kText, &window);
        label->setWordWrap(wrap);
        label->setGeometry(10, 10, width, height);
        window.show();
    }
    int textWidth() const { return QFontMetrics(label->font()).horizontalAdvance(kText); }

    QWidget window;
    QLabel *label = nullptr;
};

QStringList textFitSelfFailuresOf(const QWidget *root)
{
    return caughtFailures([root] { TextFit::expectFits(root, QStringLiteral("self-test")); });
}

} // namespace

// The checker many screen tests lean on: it must fail on a label whose text
// does not fit, and only then.
TEST(TextFitSelfTest, FailsOnAnOverflowingLabelAndPassesOneThatFits)
{
    OneLabel narrow(40, 30);
    narrow.label->setObjectName(QStringLiteral("narrowLabel"));
    const QStringList failures = textFitSelfFailuresOf(&narrow.window);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(kText)) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains(QStringLiteral("QLabel#narrowLabel"))) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains(QStringLiteral("self-test")));

    OneLabel wide(0, 30);
    wide.label->resize(wide.textWidth() + 4, 30);
    EXPECT_EQ(textFitSelfFailuresOf(&wide.window), QStringList());
}

TEST(TextFitSelfTest, CountsWhatAParentCutsOffAndWrappedLinesThatRunOutOfHeight)
{
    // The label is wide enough, but its parent shows only part of it.
    QWidget window;
    window.resize(600, 400);
    auto *frame = new QWidget(&window);
    frame->setGeometry(0, 0, 60, 40);
    auto *label = new QLabel(kText, frame);
    label->setGeometry(0, 0, QFontMetrics(label->font()).horizontalAdvance(kText) + 4, 30);
    window.show();
    EXPECT_EQ(TextFit::overflows(&window).size(), 1);
    frame->resize(label->width() + 10, 40);
    EXPECT_TRUE(TextFit::overflows(&window).isEmpty());

    // Wrapped into a few lines: fits when tall enough, not in one line's height.
    OneLabel wrapped(90, 200, true);
    EXPECT_TRUE(TextFit::overflows(&wrapped.window).isEmpty());
    wrapped.label->resize(90, QFontMetrics(wrapped.label->font()).height());
    EXPECT_EQ(TextFit::overflows(&wrapped.window).size(), 1);
}

TEST(TextFitSelfTest, AnElidedTextFitsOnlyWithTheWholeTextInItsToolTipAndHiddenTextsDoNotCount)
{
    OneLabel elided(0, 30);
    elided.label->setText(QStringLiteral("A text far too%1").arg(QChar(0x2026)));
    elided.label->resize(elided.textWidth() + 4, 30);
    EXPECT_EQ(TextFit::overflows(&elided.window).size(), 1);
    elided.label->setToolTip(kText);
    EXPECT_TRUE(TextFit::overflows(&elided.window).isEmpty());

    OneLabel hidden(40, 30);
    hidden.label->hide();
    EXPECT_TRUE(TextFit::overflows(&hidden.window).isEmpty());
}

TEST(TextFitSelfTest, ButtonsAreMeasuredToo)
{
    QWidget window;
    window.resize(600, 400);
    auto *button = new QPushButton(kText, &window);
    button->setGeometry(10, 10, 50, 30);
    window.show();
    EXPECT_EQ(TextFit::overflows(&window).size(), 1);
    button->resize(button->sizeHint());
    EXPECT_TRUE(TextFit::overflows(&window).isEmpty());
}

// A drop-down tool button draws its arrow over the end of a centred text
// unless it has room for both side by side.
TEST(TextFitSelfTest, ADropDownArrowMustNotCoverItsText)
{
    QWidget window;
    window.resize(600, 400);
    auto *button = new QToolButton(&window);
    button->setText(QStringLiteral("Count"));
    button->setMenu(new QMenu(button));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setGeometry(QRect(QPoint(10, 10), button->sizeHint()));
    window.show();
    EXPECT_EQ(TextFit::overflows(&window).size(), 1) << "as wide as its text alone";
    const int arrow = button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
    button->resize(button->sizeHint() + QSize(2 * arrow, 0));
    EXPECT_TRUE(TextFit::overflows(&window).isEmpty());
}
