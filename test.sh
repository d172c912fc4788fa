#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the sanitizer configuration and runs every test, builds the tests
# again with g++ (the library and the tools as ./run.sh compiles them) and runs them again in a shuffled
# order, then the fuzz targets' corpora and a short fuzzing run of each.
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
# sources (KZ_UNITY_LIBRARY), the test programs too (KZ_UNITY_TESTS), as the g++ build below does. After the build,
# check_unity_batches.py makes sure that no library source means in its batch what it would not mean alone
# (a neighbour's file-local name) and that each one that might lean on a neighbour's includes compiles
# without them; a build in which it finds no batch fails it. A folder that another compiler configured
# starts afresh.
build="$kz_root/build/asan"
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKZ_SANITIZE=ON -DKZ_BUILD_FUZZ=ON \
      -DKZ_UNITY_LIBRARY=ON -DKZ_UNITY_TESTS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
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
# A pass in which no test ran proves nothing: the programs' lists or their reports went astray.
if [ "$ran" -eq 0 ]; then
    echo "test.sh: no test ran in the sanitizer build" >&2
    exit 1
fi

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
# and the test shard (which the tests start). The library, the client's main, the sample-data writer and the
# test shard with the libraries they take compile as ./run.sh compiles them: each source alone, on its own
# includes, without a precompiled header, so that a source that forgets an include (a <vector> that a
# precompiled header or a batch neighbour lent it) fails here as it would fail in ./run.sh; and the tests run
# against the library as ./run.sh ships it. Only the test programs parse their heavy headers once per target
# (test_pch) and compile in batches of sources (KZ_UNITY_TESTS), which parse the headers they share once per
# batch. A folder that another compiler configured starts afresh.
gcc_build="$kz_root/build/gcc"
if [ -f "$gcc_build/CMakeCache.txt" ] &&
   ! grep -Eq '^CMAKE_CXX_COMPILER:[A-Z]*=(.*/)?g\+\+(-[0-9]+)?$' "$gcc_build/CMakeCache.txt"; then
    rm -rf "$gcc_build"
fi
cmake -S . -B "$gcc_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
      -DCMAKE_C_FLAGS_RELEASE=-O2 -DKZ_BUILD_BENCH=OFF -DKZ_BUILD_FUZZ=OFF -DKZ_PRECOMPILED_HEADERS=OFF \
      -DKZ_UNITY_BUILD=OFF -DKZ_UNITY_LIBRARY=OFF -DKZ_UNITY_TESTS=ON \
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
cmake --build "$gcc_build" -j "$(kz_jobs)"
gcc_built=$SECONDS

# Here each test process runs its tests in an order of its own, shuffled by GoogleTest (the sanitizer build
# ran them as written), so that a test that leans on what another left behind (a global, a file) fails when
# it is written rather than in a later audit. The seed comes from the commit: the same order for a commit, so
# a failure repeats, a new one at the next. KZ_TEST_SEED chooses one (1-99999); without git, the sources'
# checksum gives it.
if [ -n "${KZ_TEST_SEED:-}" ]; then
    if ! [[ "$KZ_TEST_SEED" =~ ^[0-9]{1,5}$ ]] || [ "$KZ_TEST_SEED" -eq 0 ]; then
        echo "test.sh: KZ_TEST_SEED must be a number from 1 to 99999" >&2
        exit 1
    fi
    seed="$((10#$KZ_TEST_SEED))" seed_from="KZ_TEST_SEED"
elif commit="$(git -C "$kz_root" rev-parse --verify -q HEAD 2>/dev/null)" && [ -n "$commit" ]; then
    seed="$((16#${commit:0:8} % 99999 + 1))" seed_from="commit ${commit:0:12}"
else
    sum="$(find src tests tools fuzz -type f -print0 | LC_ALL=C sort -z | xargs -0 cat | cksum)"
    seed="$((${sum%% *} % 99999 + 1))" seed_from="the sources' checksum, no git"
fi
echo "test.sh: the g++ build's tests run shuffled with seed $seed ($seed_from); the same order again:" \
     "GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed ctest --test-dir build/gcc -R NAME, or KZ_TEST_SEED=$seed ./test.sh"
rm -rf "$gcc_build/test-results"
GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$seed" ctest --test-dir "$gcc_build" --output-on-failure -j "$(kz_jobs)"
gcc_tested=$SECONDS
gcc_ran="$(cat "$gcc_build"/test-results/*.xml | grep -c '<testcase .*status="run"' || true)"
echo "test.sh: $gcc_ran tests ran in the g++ build in $((gcc_tested - gcc_built)) s"
# Both builds run the same tests: a different count means one of them lost some (a program that did not
# build its list, a filter that matched nothing).
if [ "$gcc_ran" -eq 0 ] || [ "$gcc_ran" -ne "$ran" ]; then
    echo "test.sh: the g++ build ran $gcc_ran tests, the sanitizer build $ran: both must run every test" >&2
    exit 1
fi

# The libFuzzer targets on the sanitizer build: every kept input, then briefly each (KZ_FUZZ_SECONDS, 3 by
# default; libFuzzer stops only once more than that many whole seconds have passed, so each target makes new
# inputs for about four seconds and, with starting, replaying and checking for leaks, ends in four and a half:
# some 80 targets take about three minutes on two cores); a longer run is one command:
# fuzz/run_fuzzers.sh SECONDS
KZ_FUZZ_BUILD="$build" fuzz/run_fuzzers.sh "${KZ_FUZZ_SECONDS:-3}"

echo "test.sh: sanitizer build $((built - started)) s, its $ran tests $((tested - built)) s;" \
     "the ThreadSanitizer job tests $((tsan_tested - tested)) s;" \
     "g++ build $((gcc_built - tsan_tested)) s, its $gcc_ran tests (seed $seed) $((gcc_tested - gcc_built)) s;" \
     "fuzzing $((SECONDS - gcc_tested)) s"
