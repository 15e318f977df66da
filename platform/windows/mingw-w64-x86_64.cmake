# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix thread model), used by
# scripts/build-windows.sh. KO_WIN_DEPS_PREFIX names the folder where that script installs
# the static libpng and libjpeg it cross-builds.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KO_MINGW}-windres)

# Passed on to try_compile projects, which read the toolchain file again.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KO_WIN_DEPS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${KO_MINGW} ${KO_WIN_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Only static libraries: the runtime, zlib, libpng and libjpeg are linked in, so the
# plug-in and the programs need no DLL beside them.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
