#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds TarnGame (Release) and runs it on the
# bundled resource folder. Arguments are passed to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
tools/setup.sh
build="${TARN_BUILD_DIR:-$root/build/release}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARN_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target TarnGame
cd "$root"
exec "$build/Src/Projects/Tarn/TarnGame" "$@"
