#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: Debian packages and the compiler cache.
# Sourced, not run: it exports the ccache settings into the caller's shell.

# xfonts-base: the display server's core fonts, without which SDL's X11 message box cannot open (the tests
# that take a real box down under Xvfb need one). python3 and universal-ctags: the check of the builds'
# batches of sources (scripts/check_unity_batches.py).
kz_packages=(cmake ninja-build g++ pkg-config libsdl2-dev zlib1g-dev nettle-dev libtinyxml2-dev
             libgtest-dev libgmock-dev libbenchmark-dev xvfb xfonts-base ccache
             clang libclang-rt-14-dev lld libfluidsynth-dev libmpg123-dev lame python3 universal-ctags)

kz_install_packages() {
    local missing=()
    local p
    for p in "${kz_packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi
    echo "setup: installing ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The cache lives outside the checkout so that a fresh clone in another folder (CI) reuses it;
# CCACHE_BASEDIR makes the checkout's absolute paths relative, so hashes match across folders.
kz_setup_ccache() {
    export CCACHE_DIR="${CCACHE_DIR:-${HOME:-/root}/.cache/kz-client-ccache}"
    export CCACHE_BASEDIR="$kz_root"
    export CCACHE_NOHASHDIR=true
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-time_macros,include_file_mtime,include_file_ctime,pch_defines}"
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
    mkdir -p "$CCACHE_DIR"
}

kz_jobs() {
    nproc 2>/dev/null || echo 2
}
