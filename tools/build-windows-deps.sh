#!/usr/bin/env bash
# The image libraries the framework links on Windows, cross-built as static
# libraries from Debian's own source packages (Debian ships them for Linux
# only). Needs a deb-src entry for Debian's archive, which tools/setup.sh adds.
#
#   tools/build-windows-deps.sh <prefix>
#
# Installs into <prefix> (include/, lib/); does nothing when already there.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=${1:?usage: build-windows-deps.sh <prefix>}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)

if [ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/lib/libjpeg.a" ] \
  && [ -f "$prefix/include/jpegint.h" ]; then
  exit 0
fi

work="$prefix/src"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# A mirror can list a source version before its files arrive: then the
# newest version whose files it has is taken, and named.
fetch_source() {
  local pkg=$1 newest="" ver
  apt-get source -qq "$pkg" > /dev/null 2>&1 && return 0
  while read -r ver; do
    [ -n "$newest" ] || { newest=$ver; continue; }
    if apt-get source -qq "$pkg=$ver" > /dev/null 2>&1; then
      echo "$pkg $newest is listed but not fetchable; built $ver" >&2
      return 0
    fi
  done < <(apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -r -V -u)
  echo "apt-get source $pkg failed: is there a deb-src entry for Debian's archive?" >&2
  return 1
}
fetch_source libpng1.6
fetch_source libjpeg-turbo

toolchain="$root/cmake/toolchain-mingw64.cmake"
jobs=$(nproc)

png_src=$(find "$work" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)
cmake -S "$png_src" -B "$work/build-png" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON > /dev/null
cmake --build "$work/build-png" -j "$jobs" > /dev/null
cmake --install "$work/build-png" > /dev/null

jpeg_src=$(find "$work" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
cmake -S "$jpeg_src" -B "$work/build-jpeg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
  -DWITH_JPEG8=OFF -Wno-dev > /dev/null
cmake --build "$work/build-jpeg" -j "$jobs" --target jpeg-static > /dev/null
mkdir -p "$prefix/include" "$prefix/lib"
cp "$work/build-jpeg/libjpeg.a" "$prefix/lib/"
cp "$work/build-jpeg/jconfig.h" "$jpeg_src/jpeglib.h" "$jpeg_src/jmorecfg.h" \
   "$jpeg_src/jerror.h" "$jpeg_src/jpegint.h" "$prefix/include/"

# The framework reads the library's internals (JPEG_INTERNALS, hence
# jpegint.h) and names `boolean` inside its own namespace: the typedef must
# not be skipped when the Windows headers (rpcndr.h) came first.
perl -0pi -e 's/#ifndef __RPCNDR_H__[^\n]*\n(typedef unsigned char boolean;)\n#endif\n/$1\n/' \
  "$prefix/include/jconfig.h"
grep -q '^typedef unsigned char boolean;' "$prefix/include/jconfig.h" \
  && ! grep -q '__RPCNDR_H__' "$prefix/include/jconfig.h" || {
  echo "could not make jconfig.h declare boolean unconditionally" >&2
  exit 1
}

rm -rf "$work"
