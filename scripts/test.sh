#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd "${MORAVEL_BUILD_DIR:-build}"
ctest -j "$(nproc)" --output-on-failure --timeout 300
