#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "support/CaughtFailures.h"
#include "support/PainterWarnings.h"

namespace {

// Paints its picture with a second painter while the first is still active,
// as a piece painted from inside another's paint does.
class NestedPainterWidget : public QWidget
{
public:
    QImage picture{20, 20, QImage::Format_ARGB32};

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter outer(&picture);
        QPainter inner(&picture);
        inner.fillRect(picture.rect(), Qt::red);
    }
};

class PlainWidget : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::blue);
    }
};

QStringList failuresOf(PainterWarnings &painter)
{
    return caughtFailures([&painter] { painter.expectNone("self-test"); });
}

// A fault that makes Qt complain, and a piece of the complaint's words.
struct Provocation
{
    const char *name;
    std::function<void()> provoke;
    const char *words;
};

} // namespace

// The checker matches Qt's wording; a Qt that words its warnings otherwise
// would switch it off silently, so it must still fail on what Qt prints here
// for each fault, naming where, and pass a plain paint.
TEST(PainterWarningsSelfTest, FailsOnANestedPainterAndPassesAPlainPaint)
{
    PainterWarnings painter;
    PlainWidget plain;
    plain.resize(50, 50);
    plain.grab();
    EXPECT_EQ(failuresOf(painter), QStringList());

    const Provocation faults[] = {
        {"a nested painter",
            [] {
                NestedPainterWidget nested;
                nested.resize(50, 50);
                nested.grab();
            },
            "one painter at a time"},
        {"a widget painted outside its paint event",
            [] {
                QWidget shown;
                shown.resize(50, 50);
                shown.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
                QPainter outside(&shown);
                outside.fillRect(0, 0, 10, 10, Qt::red);
            },
            "paintEngine"},
        {"an unbalanced restore",
            [] {
                QImage picture(10, 10, QImage::Format_ARGB32);
                QPainter unbalanced(&picture);
                unbalanced.restore();
            },
            "Unbalanced save/restore"},
    };
    for (const Provocation &fault : faults) {
        SCOPED_TRACE(fault.name);
        fault.provoke();
        const QStringList failures = failuresOf(painter);
        ASSERT_FALSE(failures.isEmpty());
        // gtest heads each failure with its own line; ours names where, then Qt's words.
        for (const QString &failure : failures)
            EXPECT_TRUE(failure.section(QLatin1Char('\n'), 1, 1).startsWith(QStringLiteral("self-test: "))) << failure.toStdString();
        EXPECT_TRUE(failures.join('\n').contains(QLatin1String(fault.words))) << failures.join('\n').toStdString();
        // Each warning fails once: expectNone forgets what it reported.
        EXPECT_EQ(failuresOf(painter), QStringList());
    }
}

TEST(PainterWarningsSelfTest, CatchesAPainterUsedWhileNotActive)
{
    PainterWarnings painter;
    QPainter idle;
    idle.setPen(Qt::red);
    EXPECT_FALSE(painter.messages().isEmpty());
    EXPECT_FALSE(failuresOf(painter).isEmpty());
}

TEST(PainterWarningsSelfTest, OtherMessagesGoOnToTheHandlerBefore)
{
    static QStringList passed;
    passed.clear();
    const QtMessageHandler before
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) { passed.append(message); });
    {
        PainterWarnings painter;
        qWarning("an unrelated warning");
        EXPECT_TRUE(painter.messages().isEmpty());
    }
    qInstallMessageHandler(before);
    EXPECT_EQ(passed, QStringList{QStringLiteral("an unrelated warning")});
}
