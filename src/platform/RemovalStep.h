#pragma once

#include <QtGlobal>

// Named instants of a removal, a move or a rewrite, for tests that must end a process
// at a chosen one (a child killed mid-clean). Nothing listens outside tests.
class RemovalStep
{
public:
    enum class Step {
        Hidden, // the item has its private name
        StopCheck, // a removal or a copy looks at Stop: between two entries or two parts of a copy
        Copied, // a copy into another file system (or a rewrite's new file) is complete, still under its private name
        Swapped, // a rewrite's new file took the name in one exchange; the old one has its private name
        Undoing, // an undone rewrite found its new file under the name and is about to exchange the two back
        Unswapped, // that exchange is done; what came out of the name is judged next
        Named, // that copy (or new file) has the user's name; the original is still there
        Flushed, // that copy and its name are on its disk; the original is still there
        Compared, // the original was found as it was copied; a copy across disks is named next, then the original goes
        Overwritten, // the shredder has overwritten a file and forced it to disk; it still has its name
    };
    using Hook = void (*)(Step step);

    static void setHook(Hook hook);
    static void reached(Step step);
};
