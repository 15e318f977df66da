#!/usr/bin/env bash
# Paints the editor into the README's pictures in docs/ (headless; no display needed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KO_BUILD_DIR:-$root/build}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target kovardelo_pictures
"$build/tests/gui/kovardelo_pictures" "$root/docs"
