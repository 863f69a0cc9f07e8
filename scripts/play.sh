#!/usr/bin/env bash
# Sets up, builds and runs the game: a window when a display is present, otherwise a headless match
# that prints what happens and ends by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target quarrion quarrion-server
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec ./build/release/apps/quarrion/quarrion "$@"
fi
exec ./build/release/apps/quarrion/quarrion --headless "$@"
