#pragma once

#include <functional>

// Every SharedInstance of the process, so tests can drop them all at once.
class SharedInstances
{
public:
    static void add(std::function<void()> drop);
    // Deletes every engine made so far, the last made first; the next use of
    // each makes a fresh one. Only for tests, with no work under way.
    static void dropAllForTests();
};
