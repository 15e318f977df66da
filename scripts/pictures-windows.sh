#!/usr/bin/env bash
# Paints the editor as the Windows build draws it into docs/editor-default-wine.png: the
# pictures program (tests/gui/EditorPictures.cpp, as scripts/pictures.sh runs it on Linux)
# cross-built and run under wine, in a private wine prefix, under an Xvfb of its own (never
# the desktop's display). The build goes to build-windows-pictures/ (override with
# KO_WIN_PICTURES_BUILD_DIR); the Windows build script installs what is missing and
# configures it, with the same options at every run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KO_WIN_PICTURES_BUILD_DIR:-$root/build-windows-pictures}

KO_WIN_BUILD_DIR="$build" "$root/scripts/build-windows.sh" --tests=gui --configure-only
cmake --build "$build" -j "${KO_JOBS:-$(nproc)}" --target kovardelo_pictures ko_wine_launcher

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# wine shows the build machine's root as drive Z:.
"$root/scripts/with-xvfb.sh" "$build/wine-run.sh" "$build/tests/gui/kovardelo_pictures.exe" "Z:$out" > /dev/null
cp "$out/editor-default.png" "$root/docs/editor-default-wine.png"
echo "wrote $root/docs/editor-default-wine.png"
