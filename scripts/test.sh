#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (release build with assertions kept).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release "$@"
