# Sourced by scripts/sanitize.sh and scripts/fuzz.sh (with $root set to the repository):
# the clang build under sanitizers that both use, and the settings that make reports name
# source lines.
#
#   ko_configure_sanitized <build dir> <sanitizers> <fuzz targets: ON|OFF>
#
# KO_SANITIZE_FLAGS replaces the optimisation and debug flags (default "-O1 -g"),
# KO_SANITIZE_TEST_AREAS limits the test folders built, KO_SANITIZE_EDITOR=OFF builds the
# editor's code without sanitizers (see scripts/sanitize.sh).

ko_symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
export ASAN_SYMBOLIZER_PATH=$ko_symbolizer TSAN_SYMBOLIZER_PATH=$ko_symbolizer
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The tests load and unload the plug-in libraries, whose thread-local variable lives in
# dynamic TLS, many times in one process: clang 14's LeakSanitizer keeps the blocks it saw
# through __tls_get_addr after their library is gone, and its tracer, reading them at exit,
# crashes (depending on which libraries were loaded last). Told not to intercept that call,
# it keeps no such records.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/sanitizer/lsan.supp:intercept_tls_get_addr=0}

ko_configure_sanitized()
{
    local build=$1 sanitizers=$2 fuzz=$3 flags="${KO_SANITIZE_FLAGS:--O1 -g}"

    cmake -S "$root" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$flags -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$flags -DNDEBUG" \
        -DKO_SANITIZERS="$sanitizers" -DKO_BUILD_FUZZERS="$fuzz" -DKO_BUILD_BENCHMARKS=OFF \
        "-DKO_TEST_AREAS=${KO_SANITIZE_TEST_AREAS:-engine;core;plugin;lookandfeel;gui}" \
        -DKO_SANITIZE_EDITOR="${KO_SANITIZE_EDITOR:-ON}"
}
