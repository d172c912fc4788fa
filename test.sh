#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the sanitizer configuration and runs every test, builds the tests
# again with g++ and runs them again, then the fuzz targets' corpora and a short fuzzing run of each.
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
# UndefinedBehaviorSanitizer, the library compiled once with the fuzzers' coverage hooks, in batches of
# sources (KZ_UNITY_LIBRARY); every test source compiles alone, as written. After the build,
# check_unity_batches.py makes sure that no library source means in its batch what it would not mean alone
# (a neighbour's file-local name) and that each one that might lean on a neighbour's includes compiles
# without them. A folder that another compiler configured starts afresh.
build="$kz_root/build/asan"
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKZ_SANITIZE=ON -DKZ_BUILD_FUZZ=ON \
      -DKZ_UNITY_LIBRARY=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
cmake --build "$build" -j "$(kz_jobs)"
KZ_CHECK_JOBS="$(kz_jobs)" scripts/check_unity_batches.py "$build" client_core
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
echo "test.sh: $ran tests ran in the sanitizer build in $((tested - built)) s"

# The job system's tests once more under ThreadSanitizer, which the builds above cannot combine with their
# sanitizers: a small build of their own (tests/jobs_tsan/), clang like the sanitizer build.
tsan_build="$kz_root/build/tsan"
cmake -S tests/jobs_tsan -B "$tsan_build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
cmake --build "$tsan_build" -j "$(kz_jobs)"
TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1}" "$tsan_build/test_jobs_tsan" --gtest_brief=1
tsan_tested=$SECONDS
echo "test.sh: the job tests ran under ThreadSanitizer in $((tsan_tested - tested)) s"

# The same tests built by g++, the compiler of the build that ./run.sh ships. The two compilers evaluate a
# call's arguments in different orders, so a statement that reads one packet or file twice can pass in the
# clang build and fail in the shipped one; this build runs them as shipped. Optimised as ./run.sh builds
# (-O2: the order and the optimiser are the shipped ones), but without debug information (nothing reads it
# here) and without the benchmarks and fuzz targets: the test programs, the client, the sample-data writer
# and the test shard (which the tests start). Like the sanitizer build, it parses the heavy standard headers
# once per target (KZ_PRECOMPILED_HEADERS), and it compiles the library and the test programs in batches of
# sources (KZ_UNITY_BUILD), which parse the headers they share once per batch; its library's batches are
# checked as the sanitizer build's are. ./run.sh's build still compiles each source on its own includes.
# A folder that another compiler configured starts afresh.
gcc_build="$kz_root/build/gcc"
if [ -f "$gcc_build/CMakeCache.txt" ] &&
   ! grep -Eq '^CMAKE_CXX_COMPILER:[A-Z]*=(.*/)?g\+\+(-[0-9]+)?$' "$gcc_build/CMakeCache.txt"; then
    rm -rf "$gcc_build"
fi
cmake -S . -B "$gcc_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
      -DCMAKE_C_FLAGS_RELEASE=-O2 -DKZ_BUILD_BENCH=OFF -DKZ_BUILD_FUZZ=OFF -DKZ_PRECOMPILED_HEADERS=ON -DKZ_UNITY_BUILD=ON \
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
cmake --build "$gcc_build" -j "$(kz_jobs)"
KZ_CHECK_JOBS="$(kz_jobs)" scripts/check_unity_batches.py "$gcc_build" client_core
gcc_built=$SECONDS
rm -rf "$gcc_build/test-results"
ctest --test-dir "$gcc_build" --output-on-failure -j "$(kz_jobs)"
gcc_tested=$SECONDS
gcc_ran="$(cat "$gcc_build"/test-results/*.xml | grep -c '<testcase .*status="run"' || true)"
echo "test.sh: $gcc_ran tests ran in the g++ build in $((gcc_tested - gcc_built)) s"

# The libFuzzer targets on the sanitizer build: every kept input, then briefly each (KZ_FUZZ_SECONDS, 3 by
# default; libFuzzer stops only once more than that many whole seconds have passed, so each target makes new
# inputs for about four seconds and, with starting, replaying and checking for leaks, ends in four and a half:
# some 80 targets take about three minutes on two cores); a longer run is one command:
# fuzz/run_fuzzers.sh SECONDS
KZ_FUZZ_BUILD="$build" fuzz/run_fuzzers.sh "${KZ_FUZZ_SECONDS:-3}"

echo "test.sh: sanitizer build $((built - started)) s, its $ran tests $((tested - built)) s;" \
     "the ThreadSanitizer job tests $((tsan_tested - tested)) s;" \
     "g++ build $((gcc_built - tsan_tested)) s, its $gcc_ran tests $((gcc_tested - gcc_built)) s;" \
     "fuzzing $((SECONDS - gcc_tested)) s"
