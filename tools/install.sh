#!/usr/bin/env bash
# Puts the built plug-ins where Linux hosts look, and the factory patches in
# the shared product folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${1:-$root/build}"

artefacts="$build/src/plugins/Cindravel/Cindravel_artefacts/Release"
if [ -d "$artefacts/VST3/Cindravel.vst3" ]; then
  mkdir -p "$HOME/.vst3"
  rm -rf "$HOME/.vst3/Cindravel.vst3"
  cp -r "$artefacts/VST3/Cindravel.vst3" "$HOME/.vst3/"
  echo "Installed $HOME/.vst3/Cindravel.vst3"
fi
if [ -f "$artefacts/VST/Cindravel.so" ]; then
  mkdir -p "$HOME/.vst"
  cp "$artefacts/VST/Cindravel.so" "$HOME/.vst/"
  rm -rf "$HOME/.vst/Cindravel-notices"
  cp -r "$artefacts/VST/Cindravel-notices" "$HOME/.vst/"
  echo "Installed $HOME/.vst/Cindravel.so"
fi
if [ -d "$root/src/plugins/Cindravel/resources/factory/Factory" ]; then
  shared="$HOME/.local/share/Brassmoor/Cindravel"
  mkdir -p "$shared"
  rm -rf "$shared/Factory.new"
  cp -r "$root/src/plugins/Cindravel/resources/factory/Factory" "$shared/Factory.new"
  rm -rf "$shared/Factory"
  mv "$shared/Factory.new" "$shared/Factory"
  echo "Installed the factory patches in $shared/Factory"
fi
