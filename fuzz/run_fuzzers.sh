#!/usr/bin/env bash
# Runs the libFuzzer targets: each first replays every input of its corpus (fuzz/corpus/<target>: the seeds
# and the inputs that once crashed) and of its work folder, then fuzzes for the given number of seconds.
# Targets run side by side, as many at a time as there are cores (KZ_FUZZ_JOBS overrides).
# Usage: fuzz/run_fuzzers.sh SECONDS [TARGET...]
#
# The targets come from the build folder KZ_FUZZ_BUILD when it is set (./test.sh hands over its sanitizer
# build, which already has them); otherwise from build/fuzz, configured here with clang on its own.
# New inputs go to <build>/fuzz-work/<target>; a crashing input is written to <build>/fuzz-artifacts/<target>/.
# Keep every crashing input as a regression case in fuzz/corpus/<target>/ (the net tests replay it).
# A crash, a leak, a slow input (over 60 s) or a target that does not end fails the run.
set -euo pipefail

seconds="${1:?usage: fuzz/run_fuzzers.sh SECONDS [TARGET...]}"
shift
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ -n "${KZ_FUZZ_BUILD:-}" ]; then
  build="$(cd "$KZ_FUZZ_BUILD" && pwd)"
else
  build="$root/build/fuzz"
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    -DKZ_BUILD_FUZZ=ON -DKZ_BUILD_TESTS=OFF -DKZ_BUILD_BENCH=OFF -DKZ_SANITIZE=OFF >/dev/null
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
jobs="${KZ_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

# The fuzzers run headless.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
logs="$build/fuzz-logs"
mkdir -p "$logs"

# Each target's temporary folder lies in memory when the system has a writable one: some handlers replace
# files (the feature flags, the configuration) through a temporary copy flushed to the disk, and with
# every target doing so at once beside other work, each flush waited for the shared disk's journal (some
# 10 ms, at times a quarter of a second), so a target whose inputs repeat such packets ran a few dozen
# inputs a second instead of thousands.
scratch_base="${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_base=/dev/shm; fi

# One target: its exit status is the run's verdict, its log the fuzzer's report.
run_target() {
  local target="$1"
  local work="$build/fuzz-work/$target" artifacts="$build/fuzz-artifacts/$target"
  mkdir -p "$work" "$artifacts" "$root/fuzz/corpus/$target"
  # The target works in a temporary folder of its own; this one holds it, and goes even after a crash.
  local scratch
  scratch="$(mktemp -d -p "$scratch_base")"
  # A target may keep a dictionary of its input's words beside its source.
  local dict=()
  if [ -f "$root/fuzz/$target.dict" ]; then dict=(-dict="$root/fuzz/$target.dict"); fi
  local status=0 started=$SECONDS
  # The replay comes before the time is counted down, so a target whose corpus takes long still ends:
  # the outer limit is generous, and only a target that hangs meets it. Newly reached functions are not
  # named in the log (-print_funcs=0): naming each one waits for the symbolizer, which in a short run cost
  # a packet target some forty per cent of its inputs.
  TMPDIR="$scratch" timeout --kill-after=10 "$((seconds + 600))" \
    "$build/fuzz/$target" "$work" "$root/fuzz/corpus/$target" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=60 -artifact_prefix="$artifacts/" -print_final_stats=1 -print_funcs=0 \
    >"$logs/$target.log" 2>&1 || status=$?
  echo "$((SECONDS - started))" >"$logs/$target.seconds"
  rm -rf "$scratch"
  return "$status"
}

echo "fuzz: ${#targets[@]} targets, ${seconds}s each after their corpus, $jobs at a time"
for target in "${targets[@]}"; do
  rm -f "$logs/$target.ok"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  ( run_target "$target" && touch "$logs/$target.ok" ) &
done
wait

status=0
for target in "${targets[@]}"; do
  if [ -f "$logs/$target.ok" ]; then
    units="$(grep -Eo 'stat::number_of_executed_units: [0-9]+' "$logs/$target.log" | grep -Eo '[0-9]+$' || echo '?')"
    echo "== $target: $units inputs in $(cat "$logs/$target.seconds") s"
  else
    echo "== $target FAILED; see $logs/$target.log and $build/fuzz-artifacts/$target/" >&2
    tail -n 40 "$logs/$target.log" >&2
    status=1
  fi
done
exit $status
