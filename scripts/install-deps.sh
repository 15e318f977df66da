#!/usr/bin/env bash
# Installs whatever the build and the tests need on Debian 12 (a no-op when everything is
# there): the packages listed in scripts/packages.txt, or in the list files given as
# arguments. As root it installs directly; as a user it asks sudo, and only when something
# is missing. Recommended packages are not installed: the framework's package
# recommends a third-party VST 2 header package, which this project must not build against.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

lists=("$@")
[ ${#lists[@]} -gt 0 ] || lists=("$here/packages.txt")
mapfile -t wanted < <(cat "${lists[@]}" | grep -vE '^\s*(#|$)')

if dpkg-query -W -f='${Status}' fst-dev 2>/dev/null | grep -q 'install ok installed'; then
    echo "error: the package fst-dev is installed; it provides VST 2 headers this project must not use." >&2
    echo "       Remove it (apt-get remove fst-dev) and run this again." >&2
    exit 1
fi

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    # As root (a fresh container) apt-get runs directly; a user needs sudo, and only now.
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "error: missing packages: ${missing[*]}; run this script as root (sudo is not installed)." >&2
            exit 1
        fi
        as_root=(sudo DEBIAN_FRONTEND=noninteractive)
    fi
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
