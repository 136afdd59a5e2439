#pragma once

// What Moravel's memory helpers do on Linux: write dirty pages out, then,
// only when this process may open the kernel's drop_caches control for
// writing (a root user), drop the clean page cache. They never ask for
// privileges. MORAVEL_DROP_CACHES_FILE names another control file, so tests
// never drop the caches of the machine they run on.
// Returns the exit status: 0 also when the drop step was skipped.
int purgeMemory();
