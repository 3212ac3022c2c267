#!/usr/bin/env bash
# The set-up script's deb-src entry, derived from sample apt folders in a
# temporary folder: one-line and deb822 entries, options, a key block, a
# disabled stanza, and machines that have source entries already.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tool="$root/tools/deb-src-entry.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# check <name> <expected output>; the apt folder is $tmp/<name>.
check() {
  local got
  got=$("$tool" "$tmp/$1")
  if [ "$got" != "$2" ]; then
    echo "FAIL $1"
    echo "--- expected"
    printf '%s\n' "$2"
    echo "--- got"
    printf '%s\n' "$got"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

put() {
  mkdir -p "$(dirname "$tmp/$1")"
  cat > "$tmp/$1"
}

# One-line entries through a proxy, with options, comments and a commented
# source line.
put one-line/sources.list <<'EOF'
# deb-src http://proxy.example:3142/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/archive.gpg] http://proxy.example:3142/debian bookworm main contrib
deb [ arch=amd64 ] http://proxy.example:3142/debian bookworm-updates main   # updates
deb http://security.example/debian-security bookworm-security main
EOF
check one-line "$(cat <<'EOF'
Types: deb-src
URIs: http://proxy.example:3142/debian
Suites: bookworm
Components: main contrib
Signed-By: /usr/share/keyrings/archive.gpg

Types: deb-src
URIs: http://proxy.example:3142/debian
Suites: bookworm-updates
Components: main

Types: deb-src
URIs: http://security.example/debian-security
Suites: bookworm-security
Components: main
EOF
)"

# deb822 stanzas from a snapshot, one of them disabled, and a .list beside.
put deb822/sources.list.d/archive.sources <<'EOF'
# The snapshot this machine is pinned to.
Types: deb
URIs: http://snapshot.example/archive/debian/20240101T000000Z
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/archive.gpg

Types: deb deb-src
Enabled: no
URIs: http://old.example/debian
Suites: bullseye
Components: main
EOF
put deb822/sources.list.d/extra.list <<'EOF'
deb http://mirror.example/extra stable main
EOF
check deb822 "$(cat <<'EOF'
Types: deb-src
URIs: http://snapshot.example/archive/debian/20240101T000000Z
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/archive.gpg

Types: deb-src
URIs: http://mirror.example/extra
Suites: stable
Components: main
EOF
)"

# A key written into the stanza is carried line for line; field names in
# any case.
put key-block/sources.list.d/local.sources <<'EOF'
types: deb
uris: http://mirror.example/debian
suites: bookworm
components: main
signed-by:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBFAKE
 -----END PGP PUBLIC KEY BLOCK-----
EOF
check key-block "$(cat <<'EOF'
Types: deb-src
URIs: http://mirror.example/debian
Suites: bookworm
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBFAKE
 -----END PGP PUBLIC KEY BLOCK-----
EOF
)"

# Machines with source entries already are left alone.
put has-src-line/sources.list <<'EOF'
deb http://mirror.example/debian bookworm main
deb-src http://mirror.example/debian bookworm main
EOF
check has-src-line ""
put has-src-822/sources.list.d/archive.sources <<'EOF'
Types: deb deb-src
URIs: http://mirror.example/debian
Suites: bookworm
Components: main
EOF
check has-src-822 ""

# Nothing to mirror, or no folder at all: nothing.
put empty/sources.list <<'EOF'
# nothing configured
EOF
check empty ""
check missing ""

if ((failures)); then
  echo "$failures case(s) failed"
  exit 1
fi
