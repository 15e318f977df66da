#!/usr/bin/env bash
# The wine runner of the Windows tests, in a new prefix: two programs started together, while
# the runner makes the prefix, run side by side (each waits for the other: runner-probe); a
# program that writes through a null pointer or overflows its stack, in its main thread or
# another, fails at once with the runner's report, where wine's crash dialog would have kept
# it waiting, and a thread that wine ended alone would have let it pass; a program's own exit
# code comes through as its low byte (1 where that byte is 0 and the code is not), with its
# output and its arguments as they were given.
#
#   check-runner.sh <wine-run.sh> <runner-probe.exe>
set -euo pipefail
runner=$1 probe=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/ko-check-runner-XXXXXX")
export KO_WINEPREFIX=$work/wine

cleanup()
{
    WINEPREFIX=$KO_WINEPREFIX wineserver -k 2> /dev/null || true
    WINEPREFIX=$KO_WINEPREFIX wineserver -w 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# run <name> <partner> <crash>, in the background: its output in <name>.txt, its status in
# <name>.status. The watchdog turns a program that waits for ever into a failure.
run()
{
    local status=0
    timeout 120 "$runner" "$probe" "$@" > "$work/$1.txt" 2>&1 || status=$?
    echo "$status" > "$work/$1.status"
}

run first second null-write &
run second first stack-overflow &
wait
run third - thread-stack-overflow

exits=(0:0 3:3 255:255 256:1)

for case in "${exits[@]}"; do
    run "exit \"${case%:*}\", quoted" - "exit-${case%:*}" &
done
wait

failed=0

# <name> <expected status, or "crash": any but 0, 2 (usage), 3 (no partner) and 124 (timeout)>
expect()
{
    local name=$1 expected=$2 status
    status=$(< "$work/$name.status")
    echo "--- $name: status $status"
    cat "$work/$name.txt"

    if [ "$expected" = crash ]; then
        case $status in 0 | 2 | 3 | 124) ;; *) return 0 ;; esac
    elif [ "$status" = "$expected" ]; then
        return 0
    fi

    echo "FAILED: $name ended with status $status, where $expected was expected"
    failed=1
}

# wine's exit status for an access violation (0xC0000005) is its low byte.
expect first 5
expect second crash
expect third crash

for name in second third; do
    grep -q "wine-run.sh: a thread of .* overflowed its stack" "$work/$name.txt" ||
        { echo "FAILED: the runner did not report $name's stack overflow"; failed=1; }
done

for case in "${exits[@]}"; do
    name="exit \"${case%:*}\", quoted"
    expect "$name" "${case#*:}"
    grep -qF "$name: running" "$work/$name.txt" ||
        { echo "FAILED: $name's output or its name as an argument did not come through"; failed=1; }
done

exit "$failed"
