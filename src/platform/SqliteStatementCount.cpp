/*
 * Keeps one process-wide tally in a relaxed atomic, so threads can add without losing counts.
 */
#include "platform/SqliteStatementCount.h"

#include <atomic>

namespace {
std::atomic<qint64> s_prepared{0};
}

qint64 SqliteStatementCount::prepared()
{
    return s_prepared.load(std::memory_order_relaxed);
}

void SqliteStatementCount::addPrepared()
{
    s_prepared.fetch_add(1, std::memory_order_relaxed);
}
