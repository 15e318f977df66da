#!/usr/bin/env bash
# Fuzzes each target of tests/fuzz for a fixed time, starting from its seed corpus in
# tests/fuzz/corpus/<target> (read only: new inputs go to a scratch folder), and reports
# executions and coverage. Any crash, leak, sanitizer report or failed requirement fails
# the run; the input that caused it is kept beside the target's log.
#
#   scripts/fuzz.sh [seconds per target] [target...]
#
# Builds the targets first in the asan variant of scripts/sanitize.sh (KO_SANITIZE_DIR,
# default build-sanitize-asan beside build/), configuring it when needed. Runs KO_JOBS
# targets at a time (default: the number of processors); KO_FUZZ_WORK names the scratch
# folder (default: a new temporary one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_state_chunk fuzz_settings_file fuzz_midi_table fuzz_midi_input)
build=${KO_SANITIZE_DIR:-$root/build-sanitize}-asan
jobs=${KO_JOBS:-$(nproc)}
work=${KO_FUZZ_WORK:-$(mktemp -d "${TMPDIR:-/tmp}/ko-fuzz-XXXXXX")}

"$root/scripts/install-deps.sh"
. "$root/scripts/sanitizer-build.sh"

if ! grep -qs '^KO_BUILD_FUZZERS:BOOL=ON' "$build/CMakeCache.txt"; then
    ko_configure_sanitized "$build" address,undefined ON
fi

cmake --build "$build" -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}

echo "fuzzing ${targets[*]} for ${seconds} s each, $jobs at a time, in $work"

fuzz_one()
{
    local target=$1
    mkdir -p "$work/$target"
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$work/$target-" \
        "$work/$target" "$root/tests/fuzz/corpus/$target" > "$work/$target.log" 2>&1
}

pids=()
names=()
failed=0

for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        sleep 1
    done

    fuzz_one "$target" &
    pids+=($!)
    names+=("$target")
done

for i in "${!pids[@]}"; do
    target=${names[$i]}
    log=$work/$target.log

    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
        corpus=$(grep -oE 'corp: [0-9]+/[0-9]+[a-zA-Z]*' "$log" | tail -1)
        echo "$target: ${runs:-?} executions, ${cov:-no coverage line}, ${corpus:-}"
    else
        failed=1
        echo "$target: FAILED (log: $log)"
        grep -E 'ERROR|requirement failed|runtime error|Test unit written|SUMMARY' "$log" | head -20 || true
    fi
done

exit $failed
