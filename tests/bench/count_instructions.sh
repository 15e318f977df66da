#!/bin/bash
# Instructions counted by callgrind through the headless host and the built plug-in (or the
# one KO_FIGURES_PLUGIN names), beside the counts measured before the engine skipped its
# quiet samples: one playing 512-sample block at 44.1 kHz, and one state save, state
# restore and new instance (created and closed again).
#   tests/bench/count_instructions.sh [build folder]
set -euo pipefail

build=${1:-build}
figures="$build/tests/bench/kovardelo_figures"

declare -A before=([default]=81856 [modulated]=98515 [save]=18930084 [restore]=48654613 [open]=18869789)

count() {
    local out total
    out=$(mktemp)
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null "$figures" "$@" 2> "$out" > /dev/null
    total=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out")
    rm -f "$out"
    echo "$total"
}

printf '%-28s %14s %12s %14s\n' "playing block" "instr/block" "instr/sample" "before/block"
blocks=2000
for scenario in default modulated; do
    total=$(count blocks "$scenario" "$blocks")
    awk -v s="$scenario" -v t="$total" -v n="$blocks" -v b="${before[$scenario]}" \
        'BEGIN { printf "%-28s %14d %12.1f %14d\n", s, t / n, t / n / 512, b }'
done

printf '\n%-28s %14s %27s\n' "operation" "instr" "before"
repeats=10
for operation in save restore open; do
    total=$(count profile "$operation" "$repeats")
    awk -v s="$operation" -v t="$total" -v n="$repeats" -v b="${before[$operation]}" \
        'BEGIN { printf "%-28s %14d %27d\n", s, t / n, b }'
done
