#!/usr/bin/env bash
# Builds the plug-in and the headless host, then lets the host play the default sequence
# for four bars at 120 BPM: the MIDI is printed and written to demo.mid.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KO_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)" --target Kovardelo_VST kovardelo-host
"$build/host/kovardelo-host" "$build/Kovardelo_artefacts/Release/VST/KO-VARDELO.so" \
    --bars 4 --tempo 120 --out "${KO_DEMO_OUT:-$root/demo.mid}"
