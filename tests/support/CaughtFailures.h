#pragma once

#include <QStringList>
#include <functional>

// Runs `body` and returns the messages of the test failures it reported,
// which then do not fail the running test: for tests of the checkers that
// other tests lean on.
QStringList caughtFailures(const std::function<void()> &body);
