#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the sanitizer configuration and runs every test, then the fuzz
# targets' corpora and a short fuzzing run of each.
set -euo pipefail
kz_root="$(cd "$(dirname "$0")" && pwd)"
cd "$kz_root"
source scripts/setup.sh
kz_install_packages
kz_setup_ccache
started=$SECONDS

# Includes point down: each folder includes only the floors its row in scripts/layers.txt allows.
scripts/check_layers.sh

# One build serves the tests and the fuzz targets: clang (libFuzzer needs it) with AddressSanitizer and
# UndefinedBehaviorSanitizer, the library compiled once with the fuzzers' coverage hooks. A folder that
# another compiler configured starts afresh.
build="$kz_root/build/asan"
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKZ_SANITIZE=ON -DKZ_BUILD_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
cmake --build "$build" -j "$(kz_jobs)"
built=$SECONDS

# Headless: SDL's dummy drivers, no display needed.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$kz_root/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Each test process leaves GoogleTest's report in test-results/: the count of tests that ran comes from there.
rm -rf "$build/test-results"
ctest --test-dir "$build" --output-on-failure -j "$(kz_jobs)"
tested=$SECONDS
ran="$(cat "$build"/test-results/*.xml | grep -c '<testcase .*status="run"' || true)"
echo "test.sh: $ran tests ran in $((tested - built)) s"

# The libFuzzer targets on the same build: every kept input, then briefly each (KZ_FUZZ_SECONDS, 10 by
# default); a longer run is one command: fuzz/run_fuzzers.sh SECONDS
KZ_FUZZ_BUILD="$build" fuzz/run_fuzzers.sh "${KZ_FUZZ_SECONDS:-10}"

echo "test.sh: build $((built - started)) s, tests $((tested - built)) s, fuzzing $((SECONDS - tested)) s"
