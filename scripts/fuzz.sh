#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/<Name>Fuzz.cpp) with clang, libFuzzer and the
# address and undefined-behaviour sanitizers into build-fuzz/ (or
# $MORAVEL_FUZZ_BUILD_DIR) and runs each for the given number of seconds.
#
#   bash scripts/fuzz.sh [seconds] [Target ...]     e.g. bash scripts/fuzz.sh 60 PlistCodecFuzz
#
# The corpus grows in build-fuzz/corpus/<Target> (seeded from fuzz/corpus/<Target>);
# inputs that crash land in build-fuzz/crashes/<Target>/. Exits non-zero when
# any target crashed: turn each such input into an ordinary test case.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
build_dir="${MORAVEL_FUZZ_BUILD_DIR:-build-fuzz}"

bash scripts/install-deps.sh
# clang and the libFuzzer runtime.
need=()
command -v clang++ >/dev/null 2>&1 || need+=(clang)
if ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  need+=(libclang-rt-dev)
fi
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${need[*]}"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${need[@]}"
fi

if [ ! -f "$build_dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMORAVEL_FUZZ=ON -DMORAVEL_BUILD_TESTS=OFF -DMORAVEL_BUILD_BENCH=OFF
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*Fuzz.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi
cmake --build "$build_dir" -j "${MORAVEL_FUZZ_JOBS:-4}" --target "${targets[@]}"

failed=()
for target in "${targets[@]}"; do
  corpus="$build_dir/corpus/$target"
  crashes="$build_dir/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  seeds=()
  if [ -d "fuzz/corpus/$target" ]; then seeds+=("fuzz/corpus/$target"); fi
  echo "== $target for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=0 "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -detect_leaks=0 \
      -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}" 2>"$build_dir/$target.log"; then
    failed+=("$target")
    tail -n 40 "$build_dir/$target.log"
  else
    grep -aE "^(Done|stat::number_of_executed_units)" "$build_dir/$target.log" | tail -n 1 || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Crashed: ${failed[*]} (inputs in $build_dir/crashes/)"
  exit 1
fi
echo "No crash in: ${targets[*]}"
