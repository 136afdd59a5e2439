#pragma once

// What Moravel's memory helpers do on Linux: write dirty pages out, then,
// only when this process may open the kernel's drop_caches control for
// writing (a root user), drop the clean page cache. They never ask for
// privileges. MORAVEL_DROP_CACHES_FILE names another control file, so tests
// never drop the caches of the machine they run on.
// Returns the exit status, which tells the caller what was done: 0 when the
// clean page cache was dropped, 3 when only the dirty pages were written (an
// ordinary user may not drop caches).
int purgeMemory();

constexpr int purgeDroppedCaches = 0;
constexpr int purgeSyncedOnly = 3;
