#!/usr/bin/env bash
# The launch of run.sh: the shard that ends before the client is reaped (no zombie under the client, which
# never reaps a child it did not start), the shard is told to end with its parent, and the client's exit
# code comes back. A stand-in shard says it is ready and waits to be killed; the stand-in client only sleeps.
# Usage: run_with_shard_test.sh path/to/run_with_shard.sh
set -uo pipefail
launch="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

mkdir -p "$work/data"
cat > "$work/shard" <<'SHARD'
#!/usr/bin/env bash
echo "$$" > "$(dirname "$0")/shard.pid"
echo "$*" > "$(dirname "$0")/shard.args"
echo "ready: stand-in"
exec sleep 60
SHARD
chmod +x "$work/shard"

# While the client runs, the shard dies; within 3 s nothing of it may be left.
bash "$launch" "$work/shard" "$work/shard.log" "$work/data" /bin/sleep 8 > "$work/out" 2>&1 &
launcher=$!
for _ in $(seq 100); do
    if grep -q "runs beside the client" "$work/out" 2>/dev/null; then break; fi
    sleep 0.1
done
shard_pid="$(cat "$work/shard.pid" 2>/dev/null || true)"
if [ -z "$shard_pid" ]; then
    fail "the shard did not start"
else
    kill -9 "$shard_pid"
    for _ in $(seq 30); do
        if [ ! -e "/proc/$shard_pid/stat" ]; then break; fi
        sleep 0.1
    done
    if [ -e "/proc/$shard_pid/stat" ]; then
        state="$(sed 's/.*) //' "/proc/$shard_pid/stat" | cut -d' ' -f1)"
        fail "the dead shard is still there in state $state (a zombie nobody reaps)"
    fi
fi
wait "$launcher"
status=$?
[ "$status" -eq 0 ] || fail "the client's exit code 0 came back as $status"
grep -q -- "--exit-with-parent" "$work/shard.args" 2>/dev/null || fail "the shard is not told to end with its parent"
grep -q "the local test shard runs beside the client" "$work/out" || fail "no word of the shard: $(cat "$work/out")"

# The client's own exit code comes back.
bash "$launch" "$work/shard" "$work/shard.log" "$work/data" /bin/sh -c 'exit 7' > "$work/out" 2>&1
status=$?
[ "$status" -eq 7 ] || fail "the client's exit code 7 came back as $status"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "run_with_shard: all cases passed"
