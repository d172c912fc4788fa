#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs each for the given number of seconds.
# Usage: fuzz/run_fuzzers.sh SECONDS [TARGET...]
# New inputs go to build/fuzz/work/<target>; a crashing input is written to build/fuzz/artifacts/<target>/.
# Keep every crashing input as a regression case in fuzz/corpus/<target>/ (the net tests replay it).
set -euo pipefail

seconds="${1:?usage: fuzz/run_fuzzers.sh SECONDS [TARGET...]}"
shift
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DKZ_BUILD_FUZZ=ON -DKZ_BUILD_TESTS=OFF -DKZ_BUILD_BENCH=OFF -DKZ_SANITIZE=OFF >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
cmake --build "$build" --target "${targets[@]}"

# The fuzzers run headless.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

status=0
for target in "${targets[@]}"; do
  work="$build/work/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$work" "$artifacts" "$root/fuzz/corpus/$target"
  echo "== $target: ${seconds}s"
  # The target works in a temporary folder of its own; this one holds it, and goes even after a crash.
  scratch="$(mktemp -d)"
  # A target may keep a dictionary of its input's words beside its source.
  dict=()
  if [ -f "$root/fuzz/$target.dict" ]; then dict=(-dict="$root/fuzz/$target.dict"); fi
  if ! TMPDIR="$scratch" "$build/fuzz/$target" "$work" "$root/fuzz/corpus/$target" "${dict[@]}" \
      -max_total_time="$seconds" -artifact_prefix="$artifacts/" -print_final_stats=1 2>"$build/$target.log"; then
    echo "== $target FAILED; see $build/$target.log and $artifacts/" >&2
    tail -n 40 "$build/$target.log" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "$build/$target.log" || true
  fi
  rm -rf "$scratch"
done
exit $status
