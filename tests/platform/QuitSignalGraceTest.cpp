#include <gtest/gtest.h>
#include <optional>

#include "platform/QuitSignal.h"

// How long a quit waits for what is under way: an act that can be given
// back (a removal, a move) for the grace, an overwrite, which cannot, for
// its longer grace; past it the quit goes on, and with nothing under way at once.
TEST(QuitSignalGrace, AQuitWaitsLongerForAnOverwriteThanForAnAct)
{
    using Span = QuitSignal::Act::Span;
    struct Case
    {
        const char *name;
        std::optional<Span> held;
        qint64 waitedMs;
        bool waits;
    };
    const Case cases[] = {
        {"nothing under way", std::nullopt, 0, false},
        {"an act, just after the signal", Span::Grace, 0, true},
        {"an act, at the grace's end", Span::Grace, QuitSignal::kGraceMs, false},
        {"an overwrite, at the grace's end", Span::Overwrite, QuitSignal::kGraceMs, true},
        {"an overwrite, just before its own grace ends", Span::Overwrite, QuitSignal::kOverwriteGraceMs - 1, true},
        {"an overwrite, at its own grace's end", Span::Overwrite, QuitSignal::kOverwriteGraceMs, false},
    };
    ASSERT_EQ(QuitSignal::actsUnderWay(), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QuitSignal::Act> act;
        if (c.held)
            act.emplace(*c.held);
        EXPECT_EQ(QuitSignal::waitsFor(c.waitedMs), c.waits);
    }
    EXPECT_EQ(QuitSignal::actsUnderWay(), 0);
}
