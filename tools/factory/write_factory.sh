#!/usr/bin/env bash
# Rewrites the committed factory set: the patches and folder descriptions
# from the writer (built with the project), then the folder thumbnails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build="${1:-$root/build}"
out="$root/src/plugins/Cindravel/resources/factory/Factory"

cmake --build "$build" --target cindravel_factory_writer
rm -rf "$out"
"$build/tools/factory/cindravel_factory_writer" "$out"
python3 "$root/tools/factory/draw_thumbnails.py" "$out"
