#!/usr/bin/env bash
# Cross-builds the Windows x64 side with mingw-w64 into build-windows/ (or
# $CINDRAVEL_WIN_BUILD_DIR). Its ctest runs the test executables under wine64
# in a wine prefix of the build's own (see cmake/toolchain-mingw64.cmake).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${CINDRAVEL_WIN_BUILD_DIR:-$root/build-windows}"

"$root/tools/build-windows-deps.sh" "$build/deps"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
  -DCINDRAVEL_WIN_DEPS="$build/deps" > /dev/null

# The prefix is made once, up front: the build's test discovery already runs
# the programs, and wine processes that all start on a prefix still being
# made wait for it.
prefix="$build/wineprefix"
if [ ! -f "$prefix/system.reg" ]; then
  WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    /usr/lib/wine/wine64 wineboot --init > /dev/null 2>&1
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w
fi

cmake --build "$build"
