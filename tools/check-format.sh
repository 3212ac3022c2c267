#!/usr/bin/env bash
# Fails when a C++ source of the repository differs from what the root
# .clang-format makes of it. With --fix, formats them in place instead.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
clang_format=${CLANG_FORMAT:-clang-format}

mapfile -t files < <(git ls-files -- '*.h' '*.hpp' '*.cpp')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$clang_format" -i
  exit 0
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$clang_format" --dry-run --Werror
echo "Formatting: ${#files[@]} files as .clang-format says"
