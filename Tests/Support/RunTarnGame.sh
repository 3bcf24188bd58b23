#!/usr/bin/env bash
# Runs the game program (the first argument, with the rest as its
# arguments) as the test scripts start it. Under the address sanitizer the
# GL driver's libraries are loaded from the start: Mesa keeps a few blocks
# of its own once it has drawn, and after SDL has unloaded the driver the
# leak checker can no longer name them to leave them out
# (GlDriverLeaks.supp, the same list the in-process game tests give).
game="$1"
shift
asan=$(ldd "$game" 2>/dev/null | awk '/libasan/ {print $3}')
if [ -n "$asan" ]; then
  preload="$asan"
  for lib in /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so /usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0; do
    if [ -e "$lib" ]; then preload="$preload $lib"; fi
  done
  export LD_PRELOAD="$preload"
  export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/GlDriverLeaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
exec "$game" "$@"
