#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the sanitizer configuration and runs every test.
set -euo pipefail
kz_root="$(cd "$(dirname "$0")" && pwd)"
cd "$kz_root"
source scripts/setup.sh
kz_install_packages
kz_setup_ccache

# Includes point down: each folder includes only the floors its row in scripts/layers.txt allows.
scripts/check_layers.sh

build="$kz_root/build/asan"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKZ_SANITIZE=ON \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
cmake --build "$build" -j "$(kz_jobs)"

# Headless: SDL's dummy drivers, no display needed.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$kz_root/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The libFuzzer targets, briefly; a longer run is one command: fuzz/run_fuzzers.sh SECONDS
fuzz/run_fuzzers.sh "${KZ_FUZZ_SECONDS:-10}"

ctest --test-dir "$build" --output-on-failure -j "$(kz_jobs)" --timeout 300
