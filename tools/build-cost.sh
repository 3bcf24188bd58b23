#!/usr/bin/env bash
# What ./test.sh costs from nothing: a clean build of the test configuration
# (ccache off) and a run of every test, in CPU seconds (user+system of every
# process, /usr/bin/time -v), and that cost per line of the C++ of Src, Tests
# and Bench. Usage: tools/build-cost.sh [build dir]; TARN_JOBS (8) sets -j.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/cost}")"
export TARN_JOBS="${TARN_JOBS:-8}" TARN_BUILD_DIR="$build" CCACHE_DISABLE=1
rm -rf "$build"
cpu() { awk -F': ' '/User time/ {u = $2} /System time/ {s = $2} END {printf "%.1f", u + s}' "$1"; }
wall() { awk -F': ' '/Elapsed/ {print $2}' "$1"; }
# ctest -N only lists the tests: this step is the configuration and the build.
/usr/bin/time -v -o "$build.build-time" "$root/test.sh" -N >"$build.build-log" 2>&1
status=0
(cd "$build" && /usr/bin/time -v -o "$build.test-time" ctest -j "$TARN_JOBS" >"$build.test-log" 2>&1) || status=$?
lines=$(cd "$root" && git ls-files Src Tests Bench | grep -E '\.(cpp|h|inl)$' | xargs cat | wc -l)
b=$(cpu "$build.build-time") t=$(cpu "$build.test-time")
echo "build: $b CPU s ($(wall "$build.build-time") wall, -j$TARN_JOBS)"
echo "tests: $t CPU s ($(wall "$build.test-time") wall, -j$TARN_JOBS, ctest status $status)"
awk -v b="$b" -v t="$t" -v l="$lines" \
  'BEGIN {printf "total: %.1f CPU s for %d lines: %.2f CPU-ms a line\n", b + t, l, (b + t) * 1000 / l}'
tail -3 "$build.test-log"
exit $status
