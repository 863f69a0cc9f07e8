#!/usr/bin/env bash
# Runs a command with a display: the current one when it answers, otherwise a private Xvfb server.
set -euo pipefail
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ -n "${DISPLAY:-}" ] && command -v xdpyinfo >/dev/null 2>&1 && xdpyinfo >/dev/null 2>&1; then
    exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
