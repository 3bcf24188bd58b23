#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the test configuration
# (AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
# It is built to be cheap, with every check and sanitizer on: no
# optimisation (the sanitizers check as much, and the compiler's back end is
# most of the build) and line tables only (-g1: stack traces keep their
# files and lines). Arguments are passed to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
tools/setup.sh
build="${TARN_BUILD_DIR:-$root/build/test}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
jobs="${TARN_JOBS:-$(nproc)}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARN_SANITIZE=ON -DTARN_TESTS=ON \
  -DCMAKE_CXX_FLAGS="-O0" -DCMAKE_C_FLAGS="-O0" -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1" >/dev/null
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
