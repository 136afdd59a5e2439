#!/usr/bin/env bash
# Runs the duplicate scan benchmark; its peer is a full-content hash of the
# same tree with find and sha256sum (coreutils, always there).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${MORAVEL_BUILD_DIR:-build}"
cmake --build "$build" --target duplicate_scan_bench
exec "$build/bench/duplicate_scan_bench" "$@"
