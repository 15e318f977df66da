#!/bin/bash
# Instructions of one playing 512-sample block at 44.1 kHz through the headless host and the
# built plug-in, counted by callgrind over a run of blocks, beside the counts measured before
# the engine skipped its quiet samples.
#   tests/bench/count_instructions.sh [build folder]
set -euo pipefail

build=${1:-build}
figures="$build/tests/bench/kovardelo_figures"
blocks=2000

declare -A before=([default]=81856 [modulated]=98515)

printf '%-10s %14s %12s %14s\n' scenario "instr/block" "instr/sample" "before/block"

for scenario in default modulated; do
    out=$(mktemp)
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null \
        "$figures" blocks "$scenario" "$blocks" 2> "$out" > /dev/null
    total=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out")
    rm -f "$out"
    awk -v s="$scenario" -v t="$total" -v n="$blocks" -v b="${before[$scenario]}" \
        'BEGIN { printf "%-10s %14d %12.1f %14d\n", s, t / n, t / n / 512, b }'
done
