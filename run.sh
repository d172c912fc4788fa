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
# the data). Files the client wrote there itself stay; "kz.cfg" gets the sample install's settings unless
# it has their keys already.
data="$kz_root/sample-data"
writer="$build/tools/sample_data_writer"
stamp="$data/.sample-data-writer"
writer_sum="$(cksum < "$writer")"
if [ ! -d "$data" ] || [ -z "$(ls -A "$data")" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$writer_sum" ]; then
    "$writer" --client-settings "$data"
    printf '%s\n' "$writer_sum" > "$stamp"
fi

# The local test shard (tools/test_shard) serves the sample account on loopback: the sample "login.cfg" names
# its login server. It is started without --accept-agreement, so a first run shows the agreement window. It runs beside the client until the client exits; the script that starts both stays
# their parent, so that a shard that ends first is reaped rather than left behind as a zombie.
exec scripts/run_with_shard.sh "$build/tools/test_shard/test_shard" "$build/test_shard.log" "$data" \
     "$build/src/client" "$@"
