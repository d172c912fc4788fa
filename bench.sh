#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the benchmarks optimised (RelWithDebInfo, no sanitizers, a build
# folder of their own) and runs them.
#   ./bench.sh                    every benchmark of every program
#   ./bench.sh FILTER [ARGS...]   only the benchmarks whose names match the regular expression FILTER;
#                                 further arguments go to each program (e.g. --benchmark_repetitions=5)
set -euo pipefail
kz_root="$(cd "$(dirname "$0")" && pwd)"
cd "$kz_root"
source scripts/setup.sh
kz_install_packages
kz_setup_ccache

filter="${1:-.}"
shift || true

build="$kz_root/build/bench"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZ_SANITIZE=OFF -DKZ_BUILD_TESTS=OFF \
      -DKZ_BUILD_BENCH=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
cmake --build "$build" -j "$(kz_jobs)"

# Headless: the render benchmarks build a back buffer without a display.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for path in "$build"/bench/bench_*; do
    [ -x "$path" ] || continue
    program="$(basename "$path")"
    # A program none of whose benchmarks match prints nothing and is skipped.
    if [ -z "$("$build/bench/$program" --benchmark_list_tests=true --benchmark_filter="$filter" 2>/dev/null)" ]; then
        continue
    fi
    echo "== $program"
    "$build/bench/$program" --benchmark_filter="$filter" "$@"
done
