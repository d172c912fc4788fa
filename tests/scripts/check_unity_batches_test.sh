#!/usr/bin/env bash
# The batch check on a throwaway build: a build without batches fails rather than passing unchecked; a batch
# whose sources each compile on their own includes passes and says what it checked; a source that compiles
# only on what the source before it in its batch declares fails and is named.
# Usage: check_unity_batches_test.sh path/to/check_unity_batches.py
set -uo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the check on $work/build for the target "lib"; sets $out and $status.
run() {
    out="$(python3 "$check" "$work/build" lib 2>&1)"
    status=$?
}

# A compile database that holds the given files, each compiled as CMake compiles a batch or a source.
database() {
    local first=1
    printf '[' > "$work/build/compile_commands.json"
    for file in "$@"; do
        [[ $first -eq 1 ]] || printf ',' >> "$work/build/compile_commands.json"
        first=0
        printf '{"directory": "%s", "command": "c++ -std=c++20 -o %s.o -c %s", "file": "%s"}' \
            "$work/build" "$file" "$file" "$file" >> "$work/build/compile_commands.json"
    done
    printf ']\n' >> "$work/build/compile_commands.json"
}

batch="$work/build/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx"
mkdir -p "$(dirname "$batch")" "$work/src"
printf '#pragma once\n#include <vector>\nstruct Shape { std::vector<int> points; };\n' > "$work/src/shape.h"
printf '#include "shape.h"\nint Corners(const Shape& shape) { return static_cast<int>(shape.points.size()); }\n' \
    > "$work/src/corners.cpp"
printf '#include "%s"\n#include "%s"\n' "$work/src/corners.cpp" "$work/src/edges.cpp" > "$batch"

# 1. A build that compiles its sources alone has no batch to check: that fails, and says so.
printf '#include "shape.h"\nint Edges(const Shape& shape) { return static_cast<int>(shape.points.size()); }\n' \
    > "$work/src/edges.cpp"
database "$work/src/corners.cpp" "$work/src/edges.cpp"
run
[[ $status -ne 0 ]] || fail "a build without batches passed: $out"
[[ "$out" == *'0 sources in 0 batches'* ]] || fail "a build without batches: got '$out'"

# 2. A batch whose sources each include what they use passes and gives its counts.
database "$batch"
run
[[ $status -eq 0 ]] || fail "a sound batch failed ($status): $out"
[[ "$out" == *'2 sources in 1 batches'* ]] || fail "a sound batch: got '$out'"

# 3. A source that names what only the source before it declares compiles in the batch, not alone: it fails.
printf '#include <vector>\nstruct Outline { std::vector<int> points; };\nint Corners(const Outline& o) { return 0; }\n' \
    > "$work/src/corners.cpp"
printf 'int Edges(const Outline& outline) { return static_cast<int>(outline.points.size()); }\n' > "$work/src/edges.cpp"
run
[[ $status -ne 0 ]] || fail "a source that borrows its neighbour's include passed: $out"
[[ "$out" == *'edges.cpp does not compile on its own includes'* ]] || fail "the borrowing source: got '$out'"

if [[ $failures -ne 0 ]]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
