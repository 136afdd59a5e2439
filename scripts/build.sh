#!/usr/bin/env bash
# Configures and builds Moravel into build/ (or $MORAVEL_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${MORAVEL_BUILD_DIR:-build}"
bash scripts/install-deps.sh
if [ ! -f "$build_dir/build.ninja" ]; then
  launcher=()
  # A compiler cache, where the machine has one, makes rebuilds of other clones cheap.
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
fi
cmake --build "$build_dir" -j "$(nproc)"
