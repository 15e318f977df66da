#!/usr/bin/env bash
# A Windows plug-in library exports nothing but its format's entry points and imports only
# DLLs of Windows itself, so it loads with nothing beside it (the C and C++ runtimes, zlib,
# libpng and libjpeg are linked in).
#
#   check-dll.sh <objdump> <dll> <export>...
set -euo pipefail
objdump=$1 dll=$2
shift 2
expected=$(printf '%s\n' "$@" | sort)
headers=$("$objdump" -p "$dll")

exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<< "$headers" | awk 'NR > 1 && NF >= 2 && $1 ~ /^\[/ { print $NF }' | sort)
imports=$(awk '/DLL Name:/ { print $3 }' <<< "$headers" | sort -f)

echo "exports: $(tr '\n' ' ' <<< "$exports")"
echo "imports: $(tr '\n' ' ' <<< "$imports")"

status=0

if [ "$exports" != "$expected" ]; then
    echo "FAILED: the DLL must export $(tr '\n' ' ' <<< "$expected")and nothing else"
    status=1
fi

# The system's own DLLs (in System32 on every 64-bit Windows); no runtime of a compiler.
system="advapi32 comdlg32 dxgi gdi32 imm32 kernel32 msvcrt ole32 oleaut32 shell32 shlwapi user32 version wininet winmm ws2_32 wsock32"

while read -r name; do
    lower=$(tr '[:upper:]' '[:lower:]' <<< "${name%.dll}")
    lower=${lower%.dll}
    if ! grep -qw "$lower" <<< "$system"; then
        echo "FAILED: imports $name, which is not a DLL of Windows itself"
        status=1
    fi
done <<< "$imports"

[ -n "$imports" ] || { echo "FAILED: no import table read"; status=1; }
exit $status
