#!/usr/bin/env bash
# Builds the tests with clang under AddressSanitizer + UndefinedBehaviorSanitizer and,
# separately, under ThreadSanitizer, and runs every test program under each (the
# real-time ones included). Any report fails the run.
#
#   scripts/sanitize.sh [asan|tsan|all] [ctest arguments...]
#
# asan: AddressSanitizer + UndefinedBehaviorSanitizer in $KO_SANITIZE_DIR-asan
# tsan: ThreadSanitizer in $KO_SANITIZE_DIR-tsan
# all (the default): both, one after the other.
# KO_SANITIZE_DIR defaults to build-sanitize beside build/; KO_JOBS sets the parallelism;
# KO_FUZZ=1 also builds the fuzz targets (tests/fuzz) in the asan variant. For a quicker
# build (CI sets these): KO_SANITIZE_TEST_AREAS limits the test folders built (e.g.
# "engine;core;plugin"), KO_SANITIZE_TARGETS builds only the targets it names (with what
# they need; pass ctest's -R to run only their tests), KO_SANITIZE_FLAGS replaces the
# optimisation and debug flags (default "-O1 -g"), and KO_SANITIZE_EDITOR=OFF builds the
# editor's code (our drawing code and the framework's GUI modules) without sanitizers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${KO_SANITIZE_DIR:-$root/build-sanitize}
jobs=${KO_JOBS:-$(nproc)}
variant=${1:-all}
shift || true

case "$variant" in
    asan|tsan|all) ;;
    *) echo "usage: $0 [asan|tsan|all] [ctest arguments...]" >&2; exit 2 ;;
esac

"$root/scripts/install-deps.sh"

# Reports name the source lines; every report ends the program with an error.
. "$root/scripts/sanitizer-build.sh"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/sanitizer/tsan.supp}

run_variant()
{
    local name=$1 sanitizers=$2 build=$prefix-$1
    local fuzz=OFF
    [ "$name" = asan ] && [ "${KO_FUZZ:-0}" = 1 ] && fuzz=ON

    echo "== $name: -fsanitize=$sanitizers in $build"
    ko_configure_sanitized "$build" "$sanitizers" $fuzz
    # shellcheck disable=SC2086 # a list of target names
    cmake --build "$build" -j "$jobs" ${KO_SANITIZE_TARGETS:+--target $KO_SANITIZE_TARGETS}
    ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 1200 "$@"
}

if [ "$variant" = asan ] || [ "$variant" = all ]; then
    run_variant asan address,undefined "$@"
fi

if [ "$variant" = tsan ] || [ "$variant" = all ]; then
    run_variant tsan thread "$@"
fi
