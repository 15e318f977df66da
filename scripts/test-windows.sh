#!/usr/bin/env bash
# Builds the Windows plug-in, host and tests (scripts/build-windows.sh --tests) and runs the
# tests under wine with CTest: the engine, core, style and host-level test programs, the DLL's
# exports and imports, and the comparison with the Linux build (its plug-in and host are
# built here when missing, in KO_BUILD_DIR, default build/). Wine runs in the build's
# private prefix (build-windows/wine), under an Xvfb of its own: without a display wine cannot
# create the framework's message window, and timers never fire. Further arguments go to
# ctest (e.g. -R plugin_tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KO_WIN_BUILD_DIR:-$root/build-windows}
linux=${KO_BUILD_DIR:-$root/build}
jobs=${KO_JOBS:-$(nproc)}

"$root/scripts/build-windows.sh" --tests

[ -f "$linux/CMakeCache.txt" ] || cmake -S "$root" -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$linux" -j "$jobs" --target Kovardelo_VST kovardelo-host

export WINEPREFIX=$build/wine WINEDEBUG=-all
trap 'wineserver -k 2> /dev/null || true' EXIT

# The runner creates the wine prefix on first use, one program at a time (under a lock),
# so the programs may start in parallel from the first. All of them use one Xvfb of the
# script's own.
"$root/scripts/with-xvfb.sh" ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 "$@"
