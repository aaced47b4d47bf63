#!/usr/bin/env bash
# Checks that PROGRAM took each static ARCHIVE in place of its shared
# library and keeps the archive's symbols private: no NEEDED entry for the
# shared library, the archive's code in the program, and none of the
# archive's own (strong) symbols in the program's dynamic symbol table,
# where a library loaded later would bind to them instead of its own copy.
#
#   check-private-archives.sh PROGRAM ARCHIVE...
set -euo pipefail
program=$1
shift
exported=$(mktemp)
defined=$(mktemp)
trap 'rm -f "$exported" "$defined"' EXIT
nm -D --defined-only "$program" | awk 'NF == 3 { print $3 }' | sort -u >"$exported"
nm --defined-only "$program" | awk 'NF == 3 { print $3 }' | sort -u >"$defined"
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
status=0
for archive in "$@"; do
  name=$(basename "$archive" .a)
  if grep -qx "$name\.so.*" <<<"$needed"; then
    echo "$program still needs $name.so" >&2
    status=1
  fi
  # Strong definitions only: inline template code the archive shares with
  # the program's own objects is the program's.
  strong=$(nm -g --defined-only "$archive" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[BDRT]$/ { print $3 }' | sort -u)
  if [ -z "$(comm -12 "$defined" - <<<"$strong")" ]; then
    echo "$program holds nothing of $name" >&2
    status=1
  fi
  leaked=$(comm -12 "$exported" - <<<"$strong")
  if [ -n "$leaked" ]; then
    echo "$program exports $(wc -l <<<"$leaked") symbols of $name, e.g. $(head -n 3 <<<"$leaked" | tr '\n' ' ')" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "$program: $# archives linked in, none of their symbols exported"
exit $status
