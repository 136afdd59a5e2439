#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd "${MORAVEL_BUILD_DIR:-build}"
# Screen tests partly wait on timers and animations: three per core keep the
# cores busy (on two cores the tests take a minute less than with two per core).
ctest -j "$(( $(nproc) * 3 ))" --output-on-failure --timeout 300
