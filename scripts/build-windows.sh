#!/usr/bin/env bash
# Cross-builds the plug-in for 64-bit Windows (the VST 2 KO-VARDELO.dll and the VST3 bundle
# KO-VARDELO.vst3) and the headless host (kovardelo-host.exe, beside the DLL) with Debian's
# mingw-w64, on Debian 12, as root or as a user (sudo only when something is missing). The
# last two lines printed are the DLL's and the VST3 bundle's paths.
#
#   scripts/build-windows.sh [--tests[=AREAS]] [--configure-only]
#
# --tests also builds the test programs that scripts/test-windows.sh runs under wine, and
# points their comparison with the Linux build at KO_BUILD_DIR (default build/); with
# =AREAS, those of the test areas named (as KO_TEST_AREAS, e.g. "gui") instead.
# --configure-only installs, prepares and configures the build with these options and stops
# there, for scripts that build their own targets in it (scripts/pictures-windows.sh).
# The build goes to build-windows/ (override with KO_WIN_BUILD_DIR). libpng and
# libjpeg-turbo, which the framework's image code needs and Debian ships for Linux only,
# are cross-built as static libraries from Debian's own source packages and kept in
# KO_WIN_DEPS_DIR (default ~/.cache/kovardelo/windows-deps) for later runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KO_WIN_BUILD_DIR:-$root/build-windows}
jobs=${KO_JOBS:-$(nproc)}
deps=${KO_WIN_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kovardelo/windows-deps}
toolchain=$root/platform/windows/mingw-w64-x86_64.cmake
tests=OFF
areas="engine;core;plugin;lookandfeel"
configure_only=0

for arg in "$@"; do
    case "$arg" in
        --tests) tests=ON ;;
        --tests=?*) tests=ON areas=${arg#--tests=} ;;
        --configure-only) configure_only=1 ;;
        *) echo "usage: $0 [--tests[=AREAS]] [--configure-only]" >&2; exit 2 ;;
    esac
done

"$root/scripts/install-deps.sh" "$root/scripts/packages.txt" "$root/scripts/packages-windows.txt"

as_root()
{
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Bump when the recipe below changes, so that an older cache is not used.
recipe=2
prefix=$deps/prefix-$recipe

# apt needs a source entry for bookworm main to fetch source packages; a fresh machine
# has only binary entries. The entry added points at the mirror the binary entry uses.
ensure_source_entry()
{
    local targets
    targets=$(apt-get indextargets --format '$(TARGET_OF) $(SITE) $(RELEASE) $(COMPONENT)' 2>/dev/null || true)

    if grep -qE '^deb-src .* bookworm main$' <<< "$targets"; then
        return
    fi

    local site
    site=$(awk '$1 == "deb" && $3 == "bookworm" && $4 == "main" { print $2; exit }' <<< "$targets")
    site=${site:-http://deb.debian.org/debian}

    echo "adding a source entry for bookworm main ($site) to apt"
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$site" \
        | as_root tee /etc/apt/sources.list.d/kovardelo-deb-src.sources > /dev/null
    as_root apt-get update -qq
}

# libpng and libjpeg-turbo as static libraries for Windows, with headers, in $prefix.
build_image_libraries()
{
    local work=$deps/work-$recipe
    rm -rf "$work" "$prefix"
    mkdir -p "$work"

    ensure_source_entry
    # As root apt would hand the download to its own user, who cannot write here.
    local sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
    (cd "$work" && apt-get source "${sandbox[@]}" --download-only -qq libpng1.6 libjpeg-turbo)

    for dsc in "$work"/libpng1.6_*.dsc "$work"/libjpeg-turbo_*.dsc; do
        dpkg-source --no-check -x "$dsc" "$work/$(basename "$dsc" .dsc)" > /dev/null
    done

    local common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain"
                  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON)

    cmake -S "$work"/libpng1.6_*/ -B "$work/png-build" "${common[@]}" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
        -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON > "$work/png-configure.log" 2>&1
    cmake --build "$work/png-build" -j "$jobs" --target install > "$work/png-build.log"

    cmake -S "$work"/libjpeg-turbo_*/ -B "$work/jpeg-build" "${common[@]}" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
        > "$work/jpeg-configure.log" 2>&1
    cmake --build "$work/jpeg-build" -j "$jobs" --target install > "$work/jpeg-build.log"

    # The framework's JPEG reader defines JPEG_INTERNALS and so needs the private header.
    cp "$work"/libjpeg-turbo_*/jpegint.h "$prefix/include/"

    # It also includes jpeglib.h inside a namespace after <windows.h>: jconfig.h's guard on
    # the RPC header then leaves "boolean" undeclared inside that namespace. It is an
    # unsigned char either way, so declare it unconditionally.
    sed -i 's/^#ifndef __RPCNDR_H__\b.*/#if 1/' "$prefix/include/jconfig.h"

    # Stop when the edit found nothing to change (another form of the guard): set -e never
    # stops a script on a negated command, so the check is spelled out.
    if grep -q __RPCNDR_H__ "$prefix/include/jconfig.h"; then
        echo "jconfig.h still declares boolean only without the RPC header; the edit above needs updating" >&2
        exit 1
    fi

    rm -rf "$work"
    touch "$prefix/.complete"
}

if [ ! -f "$prefix/.complete" ]; then
    echo "cross-building libpng and libjpeg-turbo into $prefix"
    build_image_libraries
fi

# The framework's package config lives in the Linux library folder, outside the find roots.
juce_dir=$(dirname "$(dpkg -L juce-modules-source 2>/dev/null | grep -m1 '/JUCEConfig.cmake$' || echo /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5/JUCEConfig.cmake)")

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKO_WIN_DEPS_PREFIX="$prefix" -DJUCE_DIR="$juce_dir" \
    -DKO_BUILD_TESTS="$tests" -DKO_BUILD_BENCHMARKS=OFF "-DKO_TEST_AREAS=$areas" \
    -DKO_LINUX_BUILD_DIR="${KO_BUILD_DIR:-$root/build}" > /dev/null

[ "$configure_only" = 1 ] && exit 0

targets=(Kovardelo_VST Kovardelo_VST3 kovardelo-host)
[ "$tests" = ON ] && targets=(all)
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

echo "$build/Kovardelo_artefacts/Release/VST/KO-VARDELO.dll"
echo "$build/Kovardelo_artefacts/Release/VST3/KO-VARDELO.vst3"
