#!/usr/bin/env bash
# scripts/install.sh into a fresh home, as a user: it says where each format went, copies
# each as built, replaces an installed copy (twice, leaving no temporary folder behind), and
# the headless host plays each installed copy as it plays the built one; the LV2 bundle is
# found in ~/.lv2, where the framework's LV2 host looks.
#
#   install-test.sh <install.sh> <build folder> <its plug-ins' folder> <headless host>
set -euo pipefail
install=$1 build=$2 artefacts=$3 host=$4
home=$(mktemp -d "${TMPDIR:-/tmp}/ko-install-XXXXXX")
trap 'rm -rf "$home"' EXIT

fail() { echo "FAILED: $*"; exit 1; }

expected="VST 2: $home/.vst/KO-VARDELO.so
VST3: $home/.vst3/KO-VARDELO.vst3
LV2: $home/.lv2/KO-VARDELO.lv2"

for run in 1 2 3; do
    said=$(HOME=$home KO_BUILD_DIR=$build "$install")
    [ "$said" = "$expected" ] || fail "run $run said: $said"
done

diff -r "$artefacts/VST/KO-VARDELO.so" "$home/.vst/KO-VARDELO.so" || fail "the VST 2 library differs"
diff -r "$artefacts/VST3/KO-VARDELO.vst3" "$home/.vst3/KO-VARDELO.vst3" || fail "the VST3 bundle differs"
diff -r "$artefacts/LV2/KO-VARDELO.lv2" "$home/.lv2/KO-VARDELO.lv2" || fail "the LV2 bundle differs"

leftovers=$(find "$home" -name '.KO-VARDELO-install-*')
[ -z "$leftovers" ] || fail "left behind: $leftovers"

for plugin in .vst/KO-VARDELO.so .vst3/KO-VARDELO.vst3 .lv2/KO-VARDELO.lv2; do
    HOME=$home "$host" "$home/$plugin" --bars 2 --tempo 120 > "$home/installed.txt" 2> /dev/null || fail "$plugin did not play"
    HOME=$home "$host" "$artefacts/VST/KO-VARDELO.so" --bars 2 --tempo 120 > "$home/built.txt" 2> /dev/null
    cmp -s "$home/installed.txt" "$home/built.txt" || fail "$plugin played differently"
done

echo "installed and played: $(tr '\n' ';' <<< "$expected")"
