#!/usr/bin/env bash
# Prints the deb-src entry (deb822 stanzas) that mirrors the deb entries
# configured in an apt folder: each entry's URIs, suites, components and
# Signed-By keyring, so the source index comes from wherever this machine
# already gets its packages (a mirror, a proxy, a snapshot). Prints nothing
# when the folder holds a source entry already, or no deb entry at all.
#
# Usage: tools/deb-src-entry.sh [apt-folder]    (default /etc/apt)
# Reads <apt-folder>/sources.list and sources.list.d/*.list (one-line
# entries) and sources.list.d/*.sources (deb822 stanzas).
set -euo pipefail
apt_dir="${1:-/etc/apt}"

files=()
[ -f "$apt_dir/sources.list" ] && files+=("$apt_dir/sources.list")
if [ -d "$apt_dir/sources.list.d" ]; then
  # In name order, as apt reads them.
  for f in "$apt_dir/sources.list.d"/*; do
    case "$f" in
      *.list | *.sources) [ -f "$f" ] && files+=("$f") ;;
    esac
  done
fi
((${#files[@]})) || exit 0

awk '
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
function squeeze(s) { gsub(/[ \t\n]+/, " ", s); return trim(s) }

function emit(uris, suites, comps, keys,   id) {
  id = uris SUBSEP suites SUBSEP comps SUBSEP keys
  if (id in seen) return
  seen[id] = 1
  stanza = "Types: deb-src\nURIs: " uris "\nSuites: " suites "\n"
  if (comps != "") stanza = stanza "Components: " comps "\n"
  if (keys != "") stanza = stanza "Signed-By:" keys "\n"
  out = (out == "") ? stanza : out "\n" stanza
}

# One-line form: type [options] uri suite [component ...]
function one_line(line,   w, n, i, opts, o, no, j, keys, comps) {
  sub(/#.*/, "", line)
  line = trim(line)
  if (line == "") return
  n = split(line, w, /[ \t]+/)
  if (w[1] == "deb-src") { has_src = 1; return }
  if (w[1] != "deb") return
  i = 2
  opts = ""
  if (substr(w[i], 1, 1) == "[") {
    while (i <= n) {
      opts = opts " " w[i]
      if (w[i] ~ /\]$/) { i++; break }
      i++
    }
    gsub(/[\[\]]/, " ", opts)
  }
  if (i + 1 > n) return
  keys = ""
  no = split(trim(opts), o, /[ \t]+/)
  for (j = 1; j <= no; j++) {
    if (tolower(o[j]) ~ /^signed-by=/) keys = " " substr(o[j], 11)
  }
  comps = ""
  for (j = i + 2; j <= n; j++) comps = (comps == "") ? w[j] : comps " " w[j]
  emit(w[i], w[i + 1], comps, keys)
}

# deb822 form: stanzas of "Field: value" with indented continuation lines.
function stanza_end(   t, n, i, is_deb) {
  if (nfield > 0 && tolower(trim(f["enabled"])) != "no") {
    n = split(squeeze(f["types"]), t, / /)
    is_deb = 0
    for (i = 1; i <= n; i++) {
      if (t[i] == "deb-src") has_src = 1
      if (t[i] == "deb") is_deb = 1
    }
    if (is_deb && squeeze(f["uris"]) != "" && squeeze(f["suites"]) != "")
      emit(squeeze(f["uris"]), squeeze(f["suites"]), squeeze(f["components"]), f["signed-by"])
  }
  split("", f)
  nfield = 0
  last = ""
}
function deb822(line,   key, val) {
  if (line ~ /^#/) return
  if (line ~ /^[ \t]*$/) { stanza_end(); return }
  if (line ~ /^[ \t]/) {
    if (last != "") f[last] = f[last] "\n" line
    return
  }
  key = tolower(trim(substr(line, 1, index(line, ":") - 1)))
  val = substr(line, index(line, ":") + 1)
  if (key == "signed-by") {
    # Kept as written: a path list or a key block on the lines below.
    val = trim(val)
    f[key] = (val == "") ? "" : " " val
  } else {
    f[key] = val
  }
  last = key
  nfield++
}

FNR == 1 { stanza_end() }
{ sub(/\r$/, "") }
FILENAME ~ /\.sources$/ { deb822($0); next }
{ one_line($0) }
END {
  stanza_end()
  if (!has_src && out != "") printf "%s", out
}
' "${files[@]}"
