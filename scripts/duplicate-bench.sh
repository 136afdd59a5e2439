#!/usr/bin/env bash
# Runs the duplicate scan benchmark against jdupes, and against a full-content
# hash of the same tree with find and sha256sum (coreutils), installing jdupes
# with apt-get when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/bench-peer.sh
ensure_peer jdupes jdupes
build="${MORAVEL_BUILD_DIR:-build}"
cmake --build "$build" --target duplicate_scan_bench
exec "$build/bench/duplicate_scan_bench" "$@"
