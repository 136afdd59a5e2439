#!/usr/bin/env bash
# Installs what is missing, builds and starts Moravel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec "${MORAVEL_BUILD_DIR:-build}/moravel" "$@"
