#!/usr/bin/env bash
# Runs the similar-photos scan benchmark against findimagedupes, installing
# findimagedupes with apt-get when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v findimagedupes >/dev/null 2>&1; then
    echo "findimagedupes is missing: installing it with apt-get"
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y findimagedupes
    else
        sudo apt-get install -y findimagedupes
    fi
fi
build="${MORAVEL_BUILD_DIR:-build}"
cmake --build "$build" --target photo_scan_bench
exec "$build/bench/photo_scan_bench" "$@"
