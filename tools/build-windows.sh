#!/usr/bin/env bash
# Cross-builds the Windows x64 side with mingw-w64 into build-windows/ (or
# $CINDRAVEL_WIN_BUILD_DIR): the foundation and engine tests, the plug-ins
# (copied to deliverables/ there) and the test host. Its ctest runs them
# under wine64 in a wine prefix of the build's own, and compares the
# plug-ins with the Linux build in build/ (or $CINDRAVEL_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${CINDRAVEL_WIN_BUILD_DIR:-$root/build-windows}"

"$root/tools/build-windows-deps.sh" "$build/deps"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
  -DCINDRAVEL_WIN_DEPS="$build/deps" \
  -DCINDRAVEL_LINUX_BUILD_DIR="${CINDRAVEL_BUILD_DIR:-$root/build}" > /dev/null

# The prefix is made once, up front: the build's test discovery already runs
# the programs, and wine processes that all start on a prefix still being
# made wait for it.
# Wine links the account's Documents and similar folders to those in HOME
# when they exist there: an empty HOME keeps the tests out of the user's.
prefix="$build/wineprefix"
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$build/wineprefix.home"
  HOME="$build/wineprefix.home" WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    /usr/lib/wine/wine64 wineboot --init > /dev/null 2>&1
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w
fi

cmake --build "$build"

# The deliverables, where the README says they are.
artefacts="$build/src/plugins/Cindravel/Cindravel_artefacts/Release"
out="$build/deliverables"
rm -rf "$out"
mkdir -p "$out"
cp -r "$artefacts/VST3/Cindravel.vst3" "$out/"
cp "$artefacts/VST/Cindravel.dll" "$out/"
cp -r "$artefacts/VST/Cindravel-notices" "$out/"
