#!/bin/bash
# Instructions counted by callgrind through the headless host and the built plug-in (or the
# one VST 2 library KO_FIGURES_PLUGIN names), beside the counts measured before the engine
# jumped between the samples where something happens (recorded below):
#   - a 512-sample block, counted inside the VST 2's processReplacing (the framework's
#     wrapper, the processor and the engine, and the host callbacks they make): stopped (the
#     silent state after a stop), and playing the default sequence at 44.1, 96 and 192 kHz,
#     with both LFOs on, and with both LFOs and both value rows sending controllers
#     ("modulated"); for each playing block also what it costs beyond a stopped block at the
#     same rate, and that per second of audio;
#   - one state save, state restore and new instance (created and closed again), whole;
#   - then, without KO_FIGURES_PLUGIN, the 512-sample block at 44.1 kHz in each format built
#     (the VST 2 library, the VST3 and LV2 bundles), stopped, default and modulated, counted
#     inside the plug-in's library (its wrapper, the processor and the engine) and in the
#     whole process (with the host's side, which for the VST3 and LV2 is the framework's
#     hosting), each also beyond a stopped block of the same format, where the format's fixed
#     cost per block cancels.
#   tests/bench/count_instructions.sh [build folder]
set -euo pipefail

build=${1:-build}
figures="$build/tests/bench/kovardelo_figures"
artefacts="$build/Kovardelo_artefacts/Release"

# Measured before the change (the plug-in of ca3afa2, which added every clock's and LFO's
# increment sample by sample).
declare -A before=(
    [stopped@44100]=812 [stopped@96000]=812 [stopped@192000]=812
    [default@44100]=4085 [default@96000]=3954 [default@192000]=3890
    [lfos@44100]=12594 [modulated@44100]=13391
    [save]=5076109 [restore]=4528594 [open]=8393624
)

# Instructions inside processReplacing over a run of the figures program.
inside_process() {
    local out data total
    out=$(mktemp)
    data=$(mktemp)
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$data" "$figures" "$@" 2> "$out" > /dev/null
    total=$(callgrind_annotate --inclusive=yes --threshold=100 "$data" 2> /dev/null \
            | sed -n 's/^ *\([0-9,]*\) .*JuceVSTWrapper::processReplacingCB.*/\1/p' | head -1 | tr -d ,)
    rm -f "$out" "$data"
    echo "${total:-0}"
}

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

blocks=2000
declare -A perBlock

for rate in 44100 96000 192000; do
    perBlock[stopped@$rate]=$(( $(inside_process blocks stopped "$blocks" "$rate") / blocks ))
    perBlock[default@$rate]=$(( $(inside_process blocks default "$blocks" "$rate") / blocks ))
done

for scenario in lfos modulated; do
    perBlock[$scenario@44100]=$(( $(inside_process blocks "$scenario" "$blocks" 44100) / blocks ))
done

printf '%-22s %11s %15s %15s   %11s %15s %15s\n' "512-sample block" "instr" "beyond stopped" "per second" \
       "before" "beyond stopped" "per second"

for key in stopped@44100 stopped@96000 stopped@192000 default@44100 default@96000 default@192000 lfos@44100 modulated@44100; do
    rate=${key#*@}
    stopped=stopped@$rate
    awk -v k="$key" -v r="$rate" -v n="${perBlock[$key]}" -v s="${perBlock[$stopped]}" \
        -v b="${before[$key]}" -v bs="${before[$stopped]}" 'BEGIN {
            if (k ~ /^stopped/)
                printf "%-22s %11d %15s %15s   %11d %15s %15s\n", k, n, "", "", b, "", ""
            else
                printf "%-22s %11d %15d %15d   %11d %15d %15d\n", k, n, n - s, (n - s) * r / 512, b, b - bs, (b - bs) * r / 512
        }'
done

awk -v a="${perBlock[default@44100]}" -v as="${perBlock[stopped@44100]}" \
    -v c="${perBlock[default@192000]}" -v cs="${perBlock[stopped@192000]}" \
    -v ba="${before[default@44100]}" -v bas="${before[stopped@44100]}" \
    -v bc="${before[default@192000]}" -v bcs="${before[stopped@192000]}" 'BEGIN {
        printf "\nper second beyond stopped, 192 kHz over 44.1 kHz: %.2f (before %.2f)\n",
               (c - cs) * 192000 / ((a - as) * 44100), (bc - bcs) * 192000 / ((ba - bas) * 44100)
    }'

printf '\n%-22s %11s %27s\n' "operation" "instr" "before"
repeats=10
for operation in save restore open; do
    read -r total _ <<< "$(count profile "$operation" "$repeats")"
    awk -v s="$operation" -v t="$total" -v n="$repeats" -v b="${before[$operation]}" \
        'BEGIN { printf "%-22s %11d %27d\n", s, t / n, b }'
done

[ -n "${KO_FIGURES_PLUGIN:-}" ] && exit 0

printf '\n%-28s %15s %15s %15s %15s\n' "512 samples, by format" "in the plug-in" "beyond stopped" "whole process" "beyond stopped"
for format in "VST 2|$artefacts/VST/KO-VARDELO.so" "VST3|$artefacts/VST3/KO-VARDELO.vst3" "LV2|$artefacts/LV2/KO-VARDELO.lv2"; do
    IFS='|' read -r name plugin <<< "$format"
    [ -e "$plugin" ] || continue

    for scenario in stopped default modulated; do
        read -r total inside <<< "$(KO_FIGURES_PLUGIN=$plugin count blocks "$scenario" "$blocks")"
        [ "$scenario" = stopped ] && { stopped_inside=$inside; stopped_total=$total; }
        awk -v s="$name, $scenario" -v t="$total" -v i="$inside" -v n="$blocks" -v st="$stopped_total" -v si="$stopped_inside" 'BEGIN {
                if (s ~ /stopped$/)
                    printf "%-28s %15d %15s %15d %15s\n", s, i / n, "", t / n, ""
                else
                    printf "%-28s %15d %15d %15d %15d\n", s, i / n, (i - si) / n, t / n, (t - st) / n
            }'
    done
done
