#!/usr/bin/env bash
# Runs the game program headless: it must keep its frame loop going until a
# quit request arrives (SIGTERM reaches it as a quit event, the same path as
# the window's close button) and then end with status 0; "-crash" must end
# it at once with a failure status.
set -u
game="$1"
# The game as the test runs start it (see RunTarnGame.sh).
run_game="$(dirname "${BASH_SOURCE[0]}")/../Support/RunTarnGame.sh"
export SDL_VIDEODRIVER=offscreen
fail=0

run_and_quit() {
  "$run_game" "$game" "$@" 2>"$tmp/err" &
  local pid=$!
  # Wait until the shell has taken over SIGTERM (it turns it into a quit
  # event), then let a few frames run.
  local tries=0
  while [ $tries -lt 300 ] && kill -0 "$pid" 2>/dev/null; do
    local caught
    caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    if [ -n "$caught" ] && [ $(( 0x$caught & 0x4000 )) -ne 0 ]; then break; fi
    sleep 0.1; tries=$((tries + 1))
  done
  sleep 1
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "TarnGame $* ended before the quit request"; cat "$tmp/err"; fail=1; return
  fi
  kill -TERM "$pid"
  local waited=0
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
  if kill -0 "$pid" 2>/dev/null; then
    echo "TarnGame $* did not stop after the quit request"; kill -KILL "$pid"; fail=1; return
  fi
  wait "$pid"; local rc=$?
  if [ $rc -ne 0 ]; then echo "TarnGame $* ended with $rc"; cat "$tmp/err"; fail=1; fi
}

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
run_and_quit
run_and_quit -cmdline -dev

"$run_game" "$game" -crash 2>"$tmp/err"; rc=$?
if [ $rc -eq 0 ]; then echo "TarnGame -crash ended with status 0"; fail=1; fi

# No OpenGL at all: the fatal error goes to standard error, not a window.
SDL_VIDEODRIVER=dummy "$run_game" "$game" -cmdline 2>"$tmp/err"; rc=$?
if ! grep -q "A fatal error occurred" "$tmp/err"; then echo "no fatal error text without OpenGL"; cat "$tmp/err"; fail=1; fi

[ $fail -eq 0 ] && echo "TarnGame: frame loop, quit, -cmdline and -crash behave"
exit $fail
