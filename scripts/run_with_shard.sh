#!/usr/bin/env bash
# Starts the local test shard in the background and the client in the foreground, in the data folder, and
# waits for the client. This script stays the parent of both: a shard that ends early (killed, or gone
# with its port) is reaped at once and never lingers as a zombie under the client, and the shard, started
# with --exit-with-parent, also ends when this script is gone. Ends with the client's exit code.
# Usage: run_with_shard.sh SHARD_PROGRAM SHARD_LOG DATA_FOLDER CLIENT_PROGRAM [client arguments...]
set -uo pipefail
shard="$1"
shard_log="$2"
data="$3"
client="$4"
shift 4

# The shard leaves the sample account's agreement as it is: a first run shows the agreement window, and
# accepting it there writes "agreement.txt" into the account's folder. Without the shard (a port taken, say)
# the client starts all the same.
# KZ_SHARD_OPTIONS adds the shard's own options (such as --new-account) for this run.
read -r -a shard_options <<< "${KZ_SHARD_OPTIONS:-}"
"$shard" --exit-with-parent "${shard_options[@]}" >"$shard_log" 2>&1 &
shard_pid=$!
for _ in $(seq 50); do
    if grep -q "ready:" "$shard_log" || ! kill -0 "$shard_pid" 2>/dev/null; then break; fi
    sleep 0.1
done
if grep -q "ready:" "$shard_log" && kill -0 "$shard_pid" 2>/dev/null; then
    echo "run.sh: the local test shard runs beside the client (account \"tester\", password \"veloria\"; log $shard_log)"
    # The shard answers pings on UDP port 12000 of 127.0.0.1: the client's pings leave from another port.
    export KZ_SHARD_PING_LOCAL_PORT="${KZ_SHARD_PING_LOCAL_PORT:-0}"
else
    echo "run.sh: the local test shard could not start; the client starts without it. Its log ($shard_log):" >&2
    tail -n 5 "$shard_log" >&2 || true
    kill "$shard_pid" 2>/dev/null || true
fi

cd "$data" || exit 1
status=0
"$client" "$@" || status=$?
# The shard is not needed past the client.
kill "$shard_pid" 2>/dev/null || true
wait "$shard_pid" 2>/dev/null || true
exit "$status"
