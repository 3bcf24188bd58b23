#!/usr/bin/env bash
# The game without sound: an SDL audio driver that does not exist, and
# "-nosound", must each run the frame loop silently and end with 0 on a quit
# request (SIGTERM reaches the game as a quit event).
set -u
game="$1"
# The game as the test runs start it (see RunTarnGame.sh).
run_game="$(dirname "${BASH_SOURCE[0]}")/../Support/RunTarnGame.sh"
export SDL_VIDEODRIVER=offscreen
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail=0
for run in "SDL_AUDIODRIVER=no_such_driver" "-nosound"; do
  if [ "$run" = "-nosound" ]; then "$run_game" "$game" -nosound 2>"$tmp/err" & else SDL_AUDIODRIVER=no_such_driver "$run_game" "$game" 2>"$tmp/err" & fi
  pid=$!
  # Wait until the shell has taken over SIGTERM, then let a few frames run.
  for _ in $(seq 300); do
    caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    if [ -n "$caught" ] && [ $(( 0x$caught & 0x4000 )) -ne 0 ]; then break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  if ! kill -0 "$pid" 2>/dev/null; then echo "$run: ended before the quit request"; cat "$tmp/err"; fail=1; continue; fi
  kill -TERM "$pid"
  wait "$pid"; rc=$?
  if [ $rc -ne 0 ]; then echo "$run: ended with $rc"; cat "$tmp/err"; fail=1; fi
done
[ $fail -eq 0 ] && echo "TarnGame runs silent and quits with 0 without an audio driver and with -nosound"
exit $fail
