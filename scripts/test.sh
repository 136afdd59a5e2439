#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd "${MORAVEL_BUILD_DIR:-build}"
# Screen tests mostly wait on timers and animations: two per core keep the
# cores busy.
ctest -j "$(( $(nproc) * 2 ))" --output-on-failure --timeout 300
