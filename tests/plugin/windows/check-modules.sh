#!/usr/bin/env bash
# The Windows modules import only the system's own DLLs (the compiler's
# runtime and every library are inside) and export the entry points hosts
# call.
#
#   check-modules.sh <objdump> <VST3 module> <VST2 DLL>
set -euo pipefail
objdump=$1 vst3=$2 vst2=$3

system_dlls=" advapi32.dll comdlg32.dll crypt32.dll d2d1.dll d3d11.dll dwrite.dll \
dxgi.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll \
opengl32.dll shell32.dll shlwapi.dll user32.dll uuid.dll version.dll \
wininet.dll winmm.dll ws2_32.dll wsock32.dll dwmapi.dll uxtheme.dll "

status=0
check() {
  local file=$1; shift
  local dump
  dump=$("$objdump" -p "$file")
  local dll
  while read -r dll; do
    case "$system_dlls" in
      *" ${dll,,} "*) ;;
      *) echo "$(basename "$file") imports $dll, not a system DLL" >&2; status=1 ;;
    esac
  done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<< "$dump")
  local exports
  exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<< "$dump")
  for entry in "$@"; do
    grep -q "\] $entry\$" <<< "$exports" \
      || { echo "$(basename "$file") does not export $entry" >&2; status=1; }
  done
}

check "$vst3" GetPluginFactory InitDll ExitDll
check "$vst2" VSTPluginMain
exit $status
