#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the test configuration
# (AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
tools/setup.sh
build="${TARN_BUILD_DIR:-$root/build/test}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
jobs="${TARN_JOBS:-$(nproc)}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARN_SANITIZE=ON \
  -DTARN_TESTS=ON -DCMAKE_CXX_FLAGS="-O1 -g" -DCMAKE_C_FLAGS="-O1 -g" >/dev/null
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
