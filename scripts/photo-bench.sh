#!/usr/bin/env bash
# Runs the similar-photos scan benchmark against findimagedupes, installing
# findimagedupes with apt-get when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/bench-peer.sh
ensure_peer findimagedupes findimagedupes
build="${MORAVEL_BUILD_DIR:-build}"
cmake --build "$build" --target photo_scan_bench
exec "$build/bench/photo_scan_bench" "$@"
