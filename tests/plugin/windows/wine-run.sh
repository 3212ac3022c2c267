# Sourced by the Windows test scripts: runs a Windows program under wine64
# in the prefix named by WINEPREFIX, and maps build-tree paths to Z:.
wine_run() {
  WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" /usr/lib/wine/wine64 "$@"
}

wine_path() {
  local p=$1
  echo "Z:${p//\//\\}"
}

# A new prefix, made completely before anything runs in it. Wine links the
# account's Documents and similar folders to the same folders in HOME when
# they exist there: an empty HOME of the prefix's own keeps them inside.
wine_fresh_prefix() {
  rm -rf "$WINEPREFIX" "$WINEPREFIX.home"
  mkdir -p "$WINEPREFIX.home"
  HOME="$WINEPREFIX.home" wine_run wineboot --init > /dev/null 2>&1
  /usr/lib/wine/wineserver -w
}
