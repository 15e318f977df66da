#!/usr/bin/env bash
# Paints the editor into the README's pictures in docs/ (headless; no display needed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KO_BUILD_DIR:-$root/build}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target kovardelo_pictures
# Headless whatever display the shell has: a name that is no display (the framework would
# open ":0.0" without one, whichever program's server that is).
DISPLAY=no-display "$build/tests/gui/kovardelo_pictures" "$root/docs"
