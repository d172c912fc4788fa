#!/usr/bin/env bash
# The layering check on a throwaway tree: an include that points up fails with its file, line and include;
# includes that point down pass; a sub-folder the table names is not its parent folder; a folder without
# a row fails.
# Usage: check_layers_test.sh path/to/check_layers.sh
set -uo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the check on $work/src with $work/layers.txt; sets $out and $status.
run() {
    out="$(bash "$check" "$work/src" "$work/layers.txt" 2>&1)"
    status=$?
}

mkdir -p "$work/src/low" "$work/src/high" "$work/src/net/handlers"
cat > "$work/layers.txt" <<'TABLE'
# A comment, then the floors and the rows.
floors: low net net/handlers high
low: low
net: net low
net/handlers: net/handlers net low
high: high low net
TABLE
printf '#pragma once\n' > "$work/src/low/low.h"
printf '#pragma once\n' > "$work/src/net/core.h"
printf '#pragma once\n' > "$work/src/net/handlers/handler.h"
printf '#include "high/high.h"\n' > "$work/src/high/high.cpp"
printf '#pragma once\n#include <vector>\n#include "low/low.h"\n#include "net/core.h"\n' > "$work/src/high/high.h"

# 1. Includes that point down (and a standard header) pass, silently.
run
[[ $status -eq 0 ]] || fail "downward includes: status $status, output: $out"
[[ -z "$out" ]] || fail "downward includes printed: $out"

# 2. One include that points up fails and names that file, line and include.
printf '#pragma once\n\n#include "low/low.h"\n#include "high/high.h"\n' > "$work/src/low/up.h"
run
[[ $status -ne 0 ]] || fail "upward include passed"
expected='src/low/up.h:4: #include "high/high.h": low may not include high'
[[ "$out" == "$expected" ]] || fail "upward include: expected '$expected', got '$out'"
rm "$work/src/low/up.h"

# 3. A sub-folder named by the table is its own folder: high may include the net core, not net/handlers.
printf '#include "net/handlers/handler.h"\n' > "$work/src/high/handlers_user.cpp"
run
[[ $status -ne 0 ]] || fail "include of net/handlers passed under a net row"
[[ "$out" == *'src/high/handlers_user.cpp:1: #include "net/handlers/handler.h": high may not include net/handlers'* ]] ||
    fail "net/handlers include: got '$out'"
rm "$work/src/high/handlers_user.cpp"

# 4. A folder without a row fails, named once however many files it holds; its includes are not judged.
mkdir -p "$work/src/fresh"
printf '#include "high/high.h"\n' > "$work/src/fresh/one.cpp"
printf '#pragma once\n' > "$work/src/fresh/two.h"
run
[[ $status -ne 0 ]] || fail "a folder without a row passed"
expected="src/fresh/: folder fresh has no row in $work/layers.txt"
[[ "$out" == "$expected" ]] || fail "folder without a row: expected '$expected', got '$out'"
rm -r "$work/src/fresh"

# 5. A sub-folder the table does not name belongs to its folder's row.
mkdir -p "$work/src/low/inner"
printf '#include "low/low.h"\n' > "$work/src/low/inner/inner.cpp"
run
[[ $status -eq 0 ]] || fail "an unnamed sub-folder was not its folder's: $out"
printf '#include "high/high.h"\n' > "$work/src/low/inner/inner.cpp"
run
[[ "$out" == *'src/low/inner/inner.cpp:1: #include "high/high.h": low may not include high'* ]] ||
    fail "unnamed sub-folder's upward include: got '$out'"
rm -r "$work/src/low/inner"

if [[ $failures -ne 0 ]]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
