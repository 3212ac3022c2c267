#!/usr/bin/env bash
# The Linux and the Windows build of one format, side by side: a patch set
# on Linux, its state chunk restored on Windows and back on Linux, each
# rendering the same input. The chunks must be the same bytes, the renders
# the same within 1e-6.
#
#   WINEPREFIX=<prefix> exchange.sh <format> <linux host> <linux plug-in>
#               <windows host .exe> <windows plug-in> <work folder> <patch file>...
set -euo pipefail
format=$1 lin_host=$2 lin_plugin=$3 win_host=$4 win_plugin=$5 work=$6
shift 6
export WINEPREFIX=${WINEPREFIX:?the wine prefix to run in}
mkdir -p "$work"
. "$(dirname "$0")/wine-run.sh"

for f in "$lin_host" "$lin_plugin" "$win_host" "$win_plugin"; do
  [ -e "$f" ] || { echo "missing: $f (is the Linux build there?)" >&2; exit 1; }
done
[ -f "$WINEPREFIX/system.reg" ] || wine_fresh_prefix

lin() { "$lin_host" "--format=$format" "--plugin=$lin_plugin" "$@"; }
win() { wine_run "$win_host" "--format=$format" "--plugin=$(wine_path "$win_plugin")" "$@"; }

status=0
n=0
for patch in "$@"; do
  n=$((n + 1))
  out="$work/$format-$n"
  rm -f "$out".*
  lin --exchange-patch="$patch" --exchange-out="$out.linux"
  win --exchange-state="$(wine_path "$out.linux.state")" --exchange-out="$(wine_path "$out.windows")"
  lin --exchange-state="$out.windows.state" --exchange-out="$out.back"

  for side in windows back; do
    if ! cmp -s "$out.linux.state" "$out.$side.state"; then
      echo "$(basename "$patch"): state differs after the $side step" >&2
      status=1
    fi
  done
  python3 - "$out.linux.f32" "$out.windows.f32" "$(basename "$patch")" <<'PY' || status=1
import array, sys
a, b = array.array('f'), array.array('f')
with open(sys.argv[1], 'rb') as f: a.frombytes(f.read())
with open(sys.argv[2], 'rb') as f: b.frombytes(f.read())
if len(a) != len(b) or not a:
    sys.exit(f"{sys.argv[3]}: renders of {len(a)} and {len(b)} samples")
worst = max(abs(x - y) for x, y in zip(a, b))
peak = max(abs(x) for x in a)
print(f"{sys.argv[3]}: {len(a)} samples, peak {peak:.3g}, largest difference {worst:.3g}")
if peak < 1e-3:
    sys.exit(f"{sys.argv[3]}: the render is silent")
if worst > 1e-6:
    sys.exit(f"{sys.argv[3]}: Linux and Windows renders differ by {worst:.3g}")
PY
done
exit $status
