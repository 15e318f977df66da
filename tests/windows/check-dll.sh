#!/usr/bin/env bash
# The Windows plug-in exports nothing but VSTPluginMain and imports only DLLs of Windows
# itself, so it loads with nothing beside it (the C and C++ runtimes, zlib, libpng and
# libjpeg are linked in).
#
#   check-dll.sh <objdump> <dll>
set -euo pipefail
objdump=$1 dll=$2
headers=$("$objdump" -p "$dll")

exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<< "$headers" | awk 'NR > 1 && NF >= 2 && $1 ~ /^\[/ { print $NF }')
imports=$(awk '/DLL Name:/ { print $3 }' <<< "$headers" | sort -f)

echo "exports: $(tr '\n' ' ' <<< "$exports")"
echo "imports: $(tr '\n' ' ' <<< "$imports")"

status=0

if [ "$exports" != VSTPluginMain ]; then
    echo "FAILED: the DLL must export VSTPluginMain and nothing else"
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
