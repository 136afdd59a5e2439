#pragma once

// Puts every process-wide instance of the engines and the platform back to a
// fresh one, through the reset hooks the classes keep for tests.
class TestSingletons
{
public:
    static void reset();
};
