#!/usr/bin/env bash
# The Windows build against the Linux build: each build's headless host plays its own
# plug-in (the Windows ones under wine: the VST 2 DLL and the VST3 bundle) over a table of
# sample rates, tempos, block sizes and patterns (0-sample and 1-sample blocks included) and
# transport scripts, from the default state and from each state file given. The MIDI file,
# the printed events (apart from the line ends) and the saved state must be the same byte
# for byte as the Linux VST 2's. And a project moved between machines: the state each build
# saved, restored in the other build, must play what the original state played and save the
# same state again. (The saved states are the same bytes, so which build saved one does not
# matter; what the round trip adds is the restore of a saved state against the original. A
# state saved after another case's history would add nothing: playing changes no parameter
# in this host, which sends no MIDI, automation or editor input, so every case saves the
# state it started from.)
#
#   compare-builds.sh <linux host> <linux plug-in> <wine runner> <windows host> <windows VST 2> <windows VST3> <state file>...
set -euo pipefail
linux_host=$1 linux_plugin=$2 runner=$3 windows_host=$4
windows_plugins=("$5" "$6")
shift 6

work=$(mktemp -d "${TMPDIR:-/tmp}/ko-compare-XXXXXX")
# The cases running when the script ends (CTest's time limit) end with it.
trap 'kill $(jobs -p) 2> /dev/null || true; wait; rm -rf "$work"' EXIT
trap 'exit 143' TERM INT
states=(default)
: > "$work/default.state"

for file in "$@"; do
    name=$(basename "$file" .kostate)
    cp "$file" "$work/$name.state"
    states+=("$name")
done

cd "$work"

# sample rate, tempo, bars, then the block options and the transport script
cases=(
    "44100 120 4 --block-size 512"
    "48000 97.5 7 --block-size 333"
    "96000 187 16 --block-size 64"
    "22050 60 1 --block-size 1"
    "44100 140 6 --blocks 0,1,256,0,17 --script b0=tempo:133,q6=jump:2,b200=stop,b230=play,q8=loop:8:12,b900=noloop"
    "192000 300 8 --blocks 0,4096,1 --script b3=stop,b9=play,q10=jump:0"
    "88200 72.25 3 --blocks 1000,0,24 --script q3=loop:1:3,b400=noloop,b500=tempo:180"
)

# play <linux|windows plug-in> <name> <state file> <sample rate> <tempo> <bars> <options...>
play()
{
    local plugin=$1 name=$2 state=$3 rate=$4 tempo=$5 bars=$6
    shift 6
    local args=(--bars "$bars" --tempo "$tempo" --sample-rate "$rate" "$@" --out "$name.mid" --save-state "$name.saved")
    [ -s "$state" ] && args+=(--state "$state")

    if [ "$plugin" = linux ]; then
        "$linux_host" "$linux_plugin" "${args[@]}" > "$name.txt" 2> "$name.log"
    else
        "$runner" "$windows_host" "$plugin" "${args[@]}" 2> "$name.log" | tr -d '\r' > "$name.txt"
    fi
}

# same <what> <file> <file>
same()
{
    if ! cmp -s "$2" "$3"; then
        echo "  $1 differ: $2 $3"
        return 1
    fi
}

# compare <label>: plays one case in the current folder and prints its result line.
compare()
{
    local label=$1 ok=1

    play linux l "$state_file" "$rate" "$tempo" "$bars" "${extra[@]}" || ok=0
    play "$windows_plugin" w "$state_file" "$rate" "$tempo" "$bars" "${extra[@]}" || ok=0

    # Each build restores the state the other one saved.
    play linux lx w.saved "$rate" "$tempo" "$bars" "${extra[@]}" || ok=0
    play "$windows_plugin" wx l.saved "$rate" "$tempo" "$bars" "${extra[@]}" || ok=0

    [ -s l.txt ] && [ -s l.saved ] || { echo "  the Linux build played nothing"; ok=0; }
    same "MIDI files" l.mid w.mid || ok=0
    same "events" l.txt w.txt || ok=0
    same "saved states" l.saved w.saved || ok=0
    same "MIDI after a restore of the Windows state" w.mid lx.mid || ok=0
    same "events after a restore of the Windows state" w.txt lx.txt || ok=0
    same "states after a restore of the Windows state" w.saved lx.saved || ok=0
    same "MIDI after a restore of the Linux state" l.mid wx.mid || ok=0
    same "events after a restore of the Linux state" l.txt wx.txt || ok=0
    same "states after a restore of the Linux state" l.saved wx.saved || ok=0

    if [ $ok = 1 ]; then
        echo "same: $label ($(wc -l < l.txt) events)"
    else
        echo "DIFFERENT: $label"
        tail -n 3 l.log w.log lx.log wx.log 2>/dev/null | sed 's/^/  /'
    fi
}

# The cases run side by side, a few at a time, each in a folder of its own (one after
# another, the wine programs' start-up alone takes minutes on a busy machine); their results
# are printed in the table's order.
parallel=${KO_COMPARE_JOBS:-4}
count=0

for c in "${cases[@]}"; do
    for state in "${states[@]}"; do
        for windows_plugin in "${windows_plugins[@]}"; do
            read -r rate tempo bars options <<< "$c"
            read -r -a extra <<< "$options"
            count=$((count + 1))
            mkdir "$count"
            state_file=$work/$state.state

            while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
                wait -n || true
            done

            (cd "$count" && compare "$(basename "$windows_plugin"), $rate Hz, $tempo BPM, $bars bars, ${options}, $state state" > result 2>&1) &
        done
    done
done

wait

passed=0 failed=0

for i in $(seq "$count"); do
    cat "$i/result"

    if grep -q '^same: ' "$i/result"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
done

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
