#!/usr/bin/env bash
# What each game-harness road costs: every CTest entry matching the pattern
# (default '^Tarn\.', the Tarn.* entries) run alone, one after the other, in
# CPU seconds (user+system of every process, /usr/bin/time -v) and wall
# time, then their sum. Usage: tools/road-cost.sh [build dir] [pattern];
# the build dir (build/test) must be built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/test}")"
pattern="${2:-^Tarn\.}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cd "$build"
mapfile -t names < <(ctest -N -R "$pattern" | sed -n 's/^ *Test *#[0-9]*: //p')
total=0
status=0
for name in "${names[@]}"; do
  result=passed
  /usr/bin/time -v -o "$out/time" ctest -R "^${name//./\\.}\$" --output-on-failure >"$out/log" 2>&1 || { result=FAILED; status=1; }
  cpu=$(awk -F': ' '/User time/ {u = $2} /System time/ {s = $2} END {printf "%.1f", u + s}' "$out/time")
  wall=$(awk -F': ' '/Elapsed/ {print $2}' "$out/time")
  printf '%-22s %8s CPU s  %8s wall  %s\n' "$name" "$cpu" "$wall" "$result"
  [ "$result" = passed ] || tail -40 "$out/log"
  total=$(awk -v a="$total" -v b="$cpu" 'BEGIN {printf "%.1f", a + b}')
done
echo "total: $total CPU s for ${#names[@]} entries"
exit $status
