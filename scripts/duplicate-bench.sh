#!/usr/bin/env bash
# Runs the duplicate scan benchmark against jdupes, installing jdupes with
# apt-get when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v jdupes >/dev/null 2>&1; then
    echo "jdupes is missing: installing it with apt-get"
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y jdupes
    else
        sudo apt-get install -y jdupes
    fi
fi
build="${MORAVEL_BUILD_DIR:-build}"
cmake --build "$build" --target duplicate_scan_bench
exec "$build/bench/duplicate_scan_bench" "$@"
