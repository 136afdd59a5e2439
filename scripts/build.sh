#!/usr/bin/env bash
# Configures and builds Moravel into build/ (or $MORAVEL_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${MORAVEL_BUILD_DIR:-build}"
bash scripts/install-deps.sh
if [ ! -f "$build_dir/build.ninja" ]; then
  options=()
  # A compiler cache, where the machine has one, makes rebuilds of other clones cheap.
  if command -v ccache >/dev/null 2>&1; then
    options=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  # CI only runs the tests, never the benchmarks: optimised code without
  # debug information at -O1 (which keeps the precompiled headers) and no
  # benchmarks build about a quarter faster; the test files themselves are
  # compiled unoptimised. Every build compiles each test folder's files as one
  # unit (see tests/CMakeLists.txt), so a clash of helper names fails here
  # as it would in CI.
  options+=(-DMORAVEL_UNITY_TESTS=ON)
  if [ "${CI:-}" = "true" ]; then
    options+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG"
      -DMORAVEL_BUILD_BENCH=OFF -DMORAVEL_TESTS_UNOPTIMISED=ON)
  fi
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
fi
cmake --build "$build_dir" -j "$(nproc)"
