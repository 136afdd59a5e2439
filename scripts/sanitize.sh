#!/usr/bin/env bash
# Builds Moravel and its tests with the address and undefined-behaviour
# sanitizers into build-asan/ and runs every test there. Leak checks are off:
# Qt keeps some memory until exit on purpose.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${MORAVEL_BUILD_DIR:-build-asan}"
bash scripts/install-deps.sh
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [ ! -f "$build_dir/build.ninja" ]; then
  options=()
  if command -v ccache >/dev/null 2>&1; then
    options=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORAVEL_SANITIZE=ON \
    -DMORAVEL_BUILD_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "${options[@]}"
fi
cmake --build "$build_dir" -j "${MORAVEL_JOBS:-$(nproc)}"
cd "$build_dir"
ctest -j "${MORAVEL_JOBS:-$(nproc)}" --output-on-failure --timeout 600
