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
  g++-mingw-w64-x86-64-posix wine64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"
"$root/tools/build-windows.sh"

"$root/tools/install.sh" "$build"
