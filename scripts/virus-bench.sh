#!/usr/bin/env bash
# Runs the virus scan benchmark against clamscan. Installs the Debian package
# clamav with apt-get when clamscan is missing (it says so first).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clamscan >/dev/null 2>&1; then
  echo "clamscan is missing: installing the Debian package clamav with apt-get"
  apt-get install -y --no-install-recommends clamav >/dev/null
fi
BUILD="${MORAVEL_BUILD_DIR:-build}"
cmake --build "$BUILD" --target virus_scan_bench
exec "$BUILD/bench/virus_scan_bench" "$@"
