#!/usr/bin/env bash
# The plug-in's folders in a Windows account that has never seen it: first
# start, then the factory patches installed under Common Files (as the
# installer does), then the next start.
#
#   fresh-prefix.sh <test host .exe> <format> <plug-in file> <factory folder> <prefix>
set -euo pipefail
host=$1 format=$2 plugin=$3 factory=$4
export WINEPREFIX=$5
. "$(dirname "$0")/wine-run.sh"

wine_fresh_prefix
export CINDRAVEL_FRESH_PREFIX=1
# One test, which must have run and passed (not skipped, not filtered away).
run_host() {
  local log
  log=$(wine_run "$host" "--format=$format" "--plugin=$(wine_path "$plugin")" "--gtest_filter=$1") \
    || { echo "$log"; return 1; }
  echo "$log"
  grep -q '^\[  PASSED  \] 1 test\.' <<< "$log" && ! grep -q 'SKIPPED' <<< "$log"
}

run_host WindowsFolders.FirstStartMakesTheUserBankAndNoSettings

common="$WINEPREFIX/drive_c/Program Files (x86)/Common Files/Brassmoor/Cindravel"
mkdir -p "$common"
cp -r "$factory" "$common/Factory"

run_host WindowsFolders.InstalledFactoryPatchesAreCopiedAndRecorded
/usr/lib/wine/wineserver -k || true
rm -rf "$WINEPREFIX" "$WINEPREFIX.home"
