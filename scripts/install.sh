#!/usr/bin/env bash
# Installs the plug-in for the user running it, no root needed: the VST 2 library into
# ~/.vst, the VST3 bundle into ~/.vst3 and the LV2 bundle into ~/.lv2 (the folders Linux
# hosts scan for a user's plug-ins), printing where each went. Builds them first (in
# KO_BUILD_DIR, default build/) when they are not built yet, as scripts/demo.sh does (an
# existing build keeps its configuration).
# An installed copy is replaced whole: each file or bundle is copied beside its place under
# a temporary name and then renamed into it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KO_BUILD_DIR:-$root/build}
config=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2> /dev/null || true)
artefacts=$build/Kovardelo_artefacts/${config:-Release}

formats=(
    "VST 2|$artefacts/VST/KO-VARDELO.so|$HOME/.vst"
    "VST3|$artefacts/VST3/KO-VARDELO.vst3|$HOME/.vst3"
    "LV2|$artefacts/LV2/KO-VARDELO.lv2|$HOME/.lv2"
)

built=1
for entry in "${formats[@]}"; do
    IFS='|' read -r _ from _ <<< "$entry"
    [ -e "$from" ] || built=0
done

if [ "$built" = 0 ]; then
    "$root/scripts/install-deps.sh"
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
    cmake --build "$build" -j "${KO_JOBS:-$(nproc)}" --target Kovardelo_VST Kovardelo_VST3 Kovardelo_LV2
fi

for entry in "${formats[@]}"; do
    IFS='|' read -r name from folder <<< "$entry"
    to=$folder/$(basename "$from")
    mkdir -p "$folder"

    # The new copy under a temporary name in the same folder, then renamed into place. A
    # bundle is a folder, which a rename cannot put over another: the installed one is moved
    # aside first, and back when the new one cannot take its place.
    temp=$(mktemp -d "$folder/.KO-VARDELO-install-XXXXXX")

    if ! cp -R "$from" "$temp/new"; then
        rm -rf "$temp"
        echo "install.sh: cannot copy $from into $folder" >&2
        exit 1
    fi

    if [ -d "$from" ] && { [ -e "$to" ] || [ -L "$to" ]; }; then
        mv -T "$to" "$temp/old"
    fi

    if ! mv -f -T "$temp/new" "$to"; then
        [ -e "$temp/old" ] || [ -L "$temp/old" ] && mv -T "$temp/old" "$to"
        rm -rf "$temp"
        echo "install.sh: cannot put $to in place" >&2
        exit 1
    fi

    rm -rf "$temp"
    echo "$name: $to"
done
