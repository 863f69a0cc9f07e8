#!/usr/bin/env bash
# Runs a command with a display: the current one when it answers, otherwise a private Xvfb server.
set -euo pipefail
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The GL driver and the X libraries keep allocations until exit that the leak checker of a sanitizer
# build reports as ours; address and undefined-behaviour checks stay on.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
if [ -n "${DISPLAY:-}" ] && command -v xdpyinfo >/dev/null 2>&1 && xdpyinfo >/dev/null 2>&1; then
    exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
