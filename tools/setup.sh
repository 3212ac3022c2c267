#!/usr/bin/env bash
# Installs what the project needs from Debian's packages, builds everything
# and installs the plug-ins and the factory patches for the current user.
# Safe to run again.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${CINDRAVEL_BUILD_DIR:-$root/build}"

packages=(
  cmake ninja-build g++ pkg-config python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-19-dev
  juce-modules-source juce-tools fst-dev libconcurrentqueue-dev
  libasound2-dev libfreetype6-dev libfontconfig1-dev libcurl4-openssl-dev
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libxext-dev
  libgl1-mesa-dev libgl1-mesa-dri libpng-dev libjpeg-dev zlib1g-dev
  xvfb xauth imagemagick
  python3-cairo fonts-inter fonts-jura fonts-dosis
  g++-mingw-w64-x86-64-posix wine64 libz-mingw-w64-dev dpkg-dev patch
)

# libpng and libjpeg for the Windows build are cross-built from Debian's
# source packages (tools/build-windows-deps.sh): apt needs their index. It
# comes from where this machine's packages come from; a machine with source
# entries already is left alone.
src_entry=/etc/apt/sources.list.d/cindravel-deb-src.sources
src_text=$("$root/tools/deb-src-entry.sh" /etc/apt)
need_src_index=0
[ -z "$src_text" ] || need_src_index=1

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ((need_src_index)); then
  echo "Adding the source package index of the configured archives ($src_entry)"
  printf '%s\n' "$src_text" | $sudo tee "$src_entry" > /dev/null
fi
if ((${#missing[@]} || need_src_index)); then
  $sudo apt-get update -qq
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"
"$root/tools/build-windows.sh"

"$root/tools/install.sh" "$build"
