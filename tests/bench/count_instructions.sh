#!/bin/bash
# Instructions counted by callgrind through the headless host and the built plug-in (or the
# one KO_FIGURES_PLUGIN names), beside the counts measured before the engine skipped its
# quiet samples: one playing 512-sample block at 44.1 kHz, and one state save, state
# restore and new instance (created and closed again). Then the playing block in each format
# built (the VST 2 library, the VST3 and LV2 bundles), counted inside the plug-in's library
# (its wrapper and the processor) and in the whole process (with the host's side, which for
# the VST3 and LV2 is the framework's hosting), against the VST 2's.
#   tests/bench/count_instructions.sh [build folder]
set -euo pipefail

build=${1:-build}
figures="$build/tests/bench/kovardelo_figures"
artefacts="$build/Kovardelo_artefacts/Release"

declare -A before=([default]=81856 [modulated]=98515 [save]=18930084 [restore]=48654613 [open]=18869789)

# count <kovardelo_figures arguments...>: "<all instructions> <instructions in the plug-in's library>"
count() {
    local out profile total inside
    out=$(mktemp)
    profile=$(mktemp)
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$profile" "$figures" "$@" 2> "$out" > /dev/null
    total=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out")

    # A profile's cost lines belong to the object last named by "ob=" (names are given once,
    # then referred to by number); the line after "calls=" is a call's inclusive cost.
    inside=$(awk '
        function object(spec,   id) {
            if (match(spec, /^\([0-9]+\)/)) {
                id = substr(spec, 2, RLENGTH - 2)
                if (length(spec) > RLENGTH) names[id] = substr(spec, RLENGTH + 2)
                return names[id]
            }
            return spec
        }
        /^ob=/  { current = object(substr($0, 4)); next }
        /^cob=/ { object(substr($0, 5)); next }
        /^calls=/ { skip = 1; next }
        /^[-+*0-9]/ { if (skip) { skip = 0; next } if (current ~ /KO-VARDELO[^\/]*\.so$/) sum += $NF; next }
        END { printf "%d", sum }' "$profile")

    rm -f "$out" "$profile"
    echo "$total $inside"
}

printf '%-28s %14s %12s %14s\n' "playing block" "instr/block" "instr/sample" "before/block"
blocks=2000
for scenario in default modulated; do
    read -r total _ <<< "$(count blocks "$scenario" "$blocks")"
    awk -v s="$scenario" -v t="$total" -v n="$blocks" -v b="${before[$scenario]}" \
        'BEGIN { printf "%-28s %14d %12.1f %14d\n", s, t / n, t / n / 512, b }'
done

printf '\n%-28s %14s %27s\n' "operation" "instr" "before"
repeats=10
for operation in save restore open; do
    read -r total _ <<< "$(count profile "$operation" "$repeats")"
    awk -v s="$operation" -v t="$total" -v n="$repeats" -v b="${before[$operation]}" \
        'BEGIN { printf "%-28s %14d %27d\n", s, t / n, b }'
done

[ -n "${KO_FIGURES_PLUGIN:-}" ] && exit 0

printf '\n%-28s %16s %9s %16s %9s\n' "playing block, by format" "in the plug-in" "vs VST 2" "whole process" "vs VST 2"
for scenario in default modulated; do
    for format in "VST 2|$artefacts/VST/KO-VARDELO.so" "VST3|$artefacts/VST3/KO-VARDELO.vst3" "LV2|$artefacts/LV2/KO-VARDELO.lv2"; do
        IFS='|' read -r name plugin <<< "$format"
        [ -e "$plugin" ] || continue
        read -r total inside <<< "$(KO_FIGURES_PLUGIN=$plugin count blocks "$scenario" "$blocks")"
        [ "$name" = "VST 2" ] && { reference_inside=$inside; reference_total=$total; }
        awk -v s="$scenario, $name" -v t="$total" -v i="$inside" -v n="$blocks" -v rt="$reference_total" -v ri="$reference_inside" \
            'BEGIN { printf "%-28s %16d %8.1f%% %16d %8.1f%%\n", s, i / n, 100 * (i - ri) / ri, t / n, 100 * (t - rt) / rt }'
    done
done
