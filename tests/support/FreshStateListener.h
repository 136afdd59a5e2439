#pragma once

#include <gtest/gtest.h>

// Puts the process back to how a test may expect to find it before each test
// starts, so a test binary passes when run whole, in any order, as it does
// when ctest runs each test in a process of its own: an empty sandbox (home,
// stand-in system folders and all else a test wrote there), empty user
// defaults, the English interface, the environment, working folder and
// standard error of the start, the platform's stand-ins put back and every
// engine's shared instance fresh.
class FreshStateListener : public ::testing::EmptyTestEventListener
{
public:
    FreshStateListener();

    void OnTestStart(const ::testing::TestInfo &test) override;
    void OnTestEnd(const ::testing::TestInfo &test) override;

    // The same, for a test that starts over halfway.
    static void reset();
};
