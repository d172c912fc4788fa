#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the client and starts it on the sample install folder.
set -euo pipefail
kz_root="$(cd "$(dirname "$0")" && pwd)"
cd "$kz_root"
source scripts/setup.sh
kz_install_packages
kz_setup_ccache

build="$kz_root/build/release"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
cmake --build "$build" -j "$(kz_jobs)" --target client sample_data_writer

# The client opens its data files by bare name from its working directory: a synthetic install folder,
# written once.
data="$kz_root/sample-data"
if [ ! -d "$data" ] || [ -z "$(ls -A "$data")" ]; then
    "$build/tools/sample_data_writer" "$data"
fi
cd "$data"
exec "$build/src/client" "$@"
