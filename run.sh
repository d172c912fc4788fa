#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the client and starts it on the sample install folder, with the local
# test shard beside it.
set -euo pipefail
kz_root="$(cd "$(dirname "$0")" && pwd)"
cd "$kz_root"
source scripts/setup.sh
kz_install_packages
kz_setup_ccache

build="$kz_root/build/release"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
cmake --build "$build" -j "$(kz_jobs)" --target client sample_data_writer test_shard

# The client opens its data files by bare name from its working directory: a synthetic install folder,
# written when it is missing or empty, and again whenever the writer changed (its checksum is kept beside
# the data). Files the client wrote there itself stay.
data="$kz_root/sample-data"
writer="$build/tools/sample_data_writer"
stamp="$data/.sample-data-writer"
writer_sum="$(cksum < "$writer")"
if [ ! -d "$data" ] || [ -z "$(ls -A "$data")" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$writer_sum" ]; then
    "$writer" "$data"
    printf '%s\n' "$writer_sum" > "$stamp"
fi

# The local test shard (tools/test_shard) serves the sample account on loopback: the sample "login.cfg" names
# its login server. It runs in the background until the client (which this script becomes) exits; it first
# marks the sample account's agreement as accepted in this user's folders. Without it (a port taken, say)
# the client starts all the same.
shard_log="$build/test_shard.log"
"$build/tools/test_shard/test_shard" --accept-agreement --exit-with-parent >"$shard_log" 2>&1 &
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

cd "$data"
exec "$build/src/client" "$@"
